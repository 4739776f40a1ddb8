#pragma once
// The key-value preference store: ints, floats and strings, kept in "prefs.json" in the data folder.
// Changes are written (atomically) at the end of the frame in which they happen, and on Save().
#include <string>

namespace engine {

namespace Preferences {
void SetInt(const std::string& key, int value);
int GetInt(const std::string& key, int fallback = 0);
void SetFloat(const std::string& key, float value);
float GetFloat(const std::string& key, float fallback = 0);
void SetString(const std::string& key, const std::string& value);
std::string GetString(const std::string& key, const std::string& fallback = "");
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
void Save();
// Reads the store from the data folder (called once at start-up).
void Load();
void SaveIfDirty();
// Whether SaveIfDirty at the end of a frame at game time `time` would write.
bool SavesAt(double time);
}  // namespace Preferences

}  // namespace engine
