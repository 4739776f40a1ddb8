/*
 * Answers the game's requests to the system from two replaceable statics: a function that opens
 * pages, and a language text that, unless empty, wins over the environment.
 */
#include "engine/System.h"

#include <cstdlib>

#include "engine/Log.h"

namespace engine::Application {
namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
std::string& LanguageOverride() {
    static std::string language;
    return language;
}
}  // namespace

bool OpenURL(const std::string& url) {
    if (!Opener()) {
        Log::Info("no browser here; would open ", url);
        return false;
    }
    return Opener()(url);
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) { Opener() = std::move(opener); }

std::string SystemLanguage() {
    if (!LanguageOverride().empty()) return LanguageOverride();
    // The same precedence the C library gives the message language.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            std::string v = value;
            // These two name no language, so the search ends here and later variables are not
            // tried.
            if (v == "C" || v == "POSIX") return "";
            // Keeps the first entry without encoding or modifier: "zh_TW:en" gives "zh_TW",
            // "de_AT.UTF-8" gives "de_AT".
            return v.substr(0, v.find_first_of(":.@"));
        }
    return "";
}

void SetSystemLanguage(const std::string& language) { LanguageOverride() = language; }

}  // namespace engine::Application
