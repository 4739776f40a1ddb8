#pragma once
// What the game asks of the operating system beyond files and frames: opening a page in the
// system's browser, and the system's language.
#include <functional>
#include <string>

namespace engine::Application {

// Opens `url` (a file:// address of a page shipped with the game, or a web address) in the system's
// browser. The window backend installs the system's opener; without one (headless) the request is
// only logged. True when the system took it.
bool OpenURL(const std::string& url);
// Replaces the opener (backends and tests); an empty one restores the log-only default.
void SetUrlOpener(std::function<bool(const std::string&)> opener);

// The system's language as a code such as "zh_CN", "zh_TW" or "en_US" (from the locale settings of
// the environment unless replaced); "" when unknown.
std::string SystemLanguage();
// Replaces the answer (tests); an empty text restores the environment's.
void SetSystemLanguage(const std::string& language);

}  // namespace engine::Application
