/*
 * Fills in missing audio switches at Awake.
 */
#include "progress/InitialPreferences.h"

#include "engine/Prefs.h"

void InitialPreferences::Awake() {
    // Tests presence, not value: a stored 0 stays.
    if (!engine::Preferences::HasKey("music_on")) engine::Preferences::SetInt("music_on", 1);
    if (!engine::Preferences::HasKey("sound_on")) engine::Preferences::SetInt("sound_on", 1);
}
