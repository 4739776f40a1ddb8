#include "progress/InitialPreferences.h"

#include "engine/Prefs.h"

void InitialPreferences::Awake() {
    if (!engine::PlayerPrefs::HasKey("music_on")) engine::PlayerPrefs::SetInt("music_on", 1);
    if (!engine::PlayerPrefs::HasKey("sound_on")) engine::PlayerPrefs::SetInt("sound_on", 1);
}
