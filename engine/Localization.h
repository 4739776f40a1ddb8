#pragma once
// The language of the texts a player sees. The game's texts are written in Chinese and stay so by
// default; English comes from the message catalog msgfmt compiles from po/en.po, read by the game
// itself (engine/MessageCatalog.h), so the desktop and the browser show the same texts.
//
// Template texts are translated as a template is read; code passes every text it shows through
// Tr(). A text without a translation shows as written.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

namespace Localization {

// Opens the catalogs of `domain` under `localeDir` (<dir>/<lang>/LC_MESSAGES/<domain>.mo) and picks
// the language: `preferred` when it is "zh" or "en" (a player's choice), else the environment's
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as desktop programs read them; the browser page puts its
// languages in LANGUAGE).
void Init(const std::string& domain, const std::filesystem::path& localeDir, const std::string& preferred);

// "zh" (the texts as written) or "en".
const std::string& Language();
// The language the environment asks for: the first of LANGUAGE's choices the game has, else "en"
// when the locale is English, else "zh".
std::string LanguageFromEnvironment();
// Switches the language at once: every text on screen that still shows a template's text is shown
// in the new language; texts filled in by code follow at their next refresh.
void SetLanguage(const std::string& language);
// Told the language now and at every change (the browser page names it on its <html> element).
void SetLanguageListener(std::function<void(const std::string&)> listener);

// `text` in the current language, or `text` itself without a translation.
std::string Translate(const std::string& text);

// A list of phrases written by data ("收集 20 块蓝色饼干, 得到 3000 分", a level's targets): each
// phrase between ", " is looked up with its numbers as {0}, {1}... ("收集 {0} 块蓝色饼干") and
// filled in again, numbers written for the language. A phrase without a translation stays as is.
std::string TranslatePhrases(const std::string& text);
// The pattern under which a phrase is looked up, and the numbers taken out of it.
std::string PhrasePattern(const std::string& phrase, std::vector<long long>* numbers = nullptr);

// A whole number written for the language: "12,345" in English, "12345" in Chinese.
std::string FormatNumber(long long value);

}  // namespace Localization

// Short names for code that shows texts: Tr("继续"), Tr("关卡 ") + Num(level).
inline std::string Tr(const std::string& text) { return Localization::Translate(text); }
inline std::string Num(long long value) { return Localization::FormatNumber(value); }
// A number after a sign of its own: Signed('+', 20) is "+20", Signed('x', 3) is "x3".
inline std::string Signed(char sign, long long value) {
    std::string text(1, sign);
    text += Num(value);
    return text;
}

}  // namespace engine
