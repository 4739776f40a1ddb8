/*
 * Picks Chinese or English and turns texts, phrase lists and numbers into the chosen form. Init
 * loads the English catalog and settles the first language, SetLanguage changes it later, and both
 * go through Apply to keep the cached flag in step and tell the listener. The Chinese texts are
 * themselves the lookup keys, so a lookup that finds nothing can hand back its own input.
 */
#include "engine/Localization.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/Log.h"
#include "engine/MessageCatalog.h"
#include "engine/Object.h"
#include "engine/UI.h"

namespace engine::Localization {
namespace {
std::string g_language = "zh";
// Derived from g_language, so Apply must follow each change of it; otherwise texts and numbers
// would keep the old language.
bool g_english = false;  // g_language == "en", asked for every number shown
MessageCatalog g_english_catalog;
std::function<void(const std::string&)> g_listener;

bool IsKnown(const std::string& language) { return language == "zh" || language == "en"; }

// "en_GB.UTF-8", "en-US" and "en" all ask for English; "zh_TW" and "zh" for the texts as written.
std::string KnownLanguageOf(const std::string& choice) {
    // The rfind at position 0 is a prefix test. The character after it must be a separator, so
    // "eng" is not taken for English, and the size test comes first to keep choice[2] in range.
    for (const char* known : {"en", "zh"})
        if (choice.rfind(known, 0) == 0 && (choice.size() == 2 || choice[2] == '_' || choice[2] == '-' || choice[2] == '.'))
            return known;
    return "";
}

void Apply() {
    g_english = g_language == "en";
    if (g_listener) g_listener(g_language);
}
}  // namespace

std::string LanguageFromEnvironment() {
    // LANGUAGE is a list of choices in order ("fr:en"): the first one the game has wins.
    if (const char* list = std::getenv("LANGUAGE")) {
        const std::string choices = list;
        for (size_t start = 0; start <= choices.size();) {
            // Without a further colon, find gives npos and min turns it into the end of the
            // string. For "fr:en" the pieces are 0 to 2 and 3 to 5; start then becomes 6, past the
            // size of 5, and the loop ends.
            const size_t end = std::min(choices.find(':', start), choices.size());
            if (std::string known = KnownLanguageOf(choices.substr(start, end - start)); !known.empty()) return known;
            start = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and not empty decides alone: LC_ALL=fr_FR with LANG=en_US
        // gives "zh", since LANG is not reached.
        if (!value || !*value) continue;
        return KnownLanguageOf(value) == "en" ? "en" : "zh";
    }
    return "zh";
}

void Init(const std::string& domain, const std::filesystem::path& localeDir, const std::string& preferred) {
    std::string error;
    // A catalog that fails to load is only logged. English can still be chosen then: texts show as
    // written, while numbers get their commas.
    if (!g_english_catalog.Load(localeDir / "en" / "LC_MESSAGES" / (domain + ".mo"), error))
        Log::Info("language: no English texts: ", error);
    g_language = IsKnown(preferred) ? preferred : LanguageFromEnvironment();
    Apply();
}

const std::string& Language() { return g_language; }

void SetLanguageListener(std::function<void(const std::string&)> listener) {
    g_listener = std::move(listener);
    if (g_listener) g_listener(g_language);
}

void SetLanguage(const std::string& language) {
    if (!IsKnown(language)) {
        Log::Info("language: unknown language \"", language, "\"; keeping ", g_language);
        return;
    }
    g_language = language;
    // Must come before the loop below, because Translate reads the flag that Apply sets.
    Apply();
    for (Entity* o : AllObjects())
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<UIText*>(c.get())) t->Retranslate();
}

std::string Translate(const std::string& text) {
    if (g_english && !text.empty())
        if (const std::string* found = g_english_catalog.Find(text)) return *found;
    return text;
}

std::string PhrasePattern(const std::string& phrase, std::vector<long long>* numbers) {
    std::string pattern;
    int next = 0;
    for (size_t i = 0; i < phrase.size();) {
        if (phrase[i] >= '0' && phrase[i] <= '9') {
            size_t end = i;
            while (end < phrase.size() && phrase[end] >= '0' && phrase[end] <= '9') ++end;
            if (numbers) {
                // At most 18 digits are kept, which fits a long long, so stoll cannot overflow. A
                // longer run still becomes a single placeholder.
                const std::string digits = phrase.substr(i, std::min<size_t>(end - i, 18));
                numbers->push_back(std::stoll(digits));
            }
            pattern += '{';
            pattern += std::to_string(next++);
            pattern += '}';
            i = end;
        } else {
            pattern += phrase[i++];
        }
    }
    return pattern;
}

std::string TranslatePhrases(const std::string& text) {
    if (g_language == "zh" || text.empty()) return text;
    static const std::string kSeparator = ", ";
    std::string out;
    for (size_t start = 0;;) {
        const size_t end = text.find(kSeparator, start);
        const std::string phrase = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<long long> numbers;
        const std::string pattern = PhrasePattern(phrase, &numbers);
        const std::string translated = Translate(pattern);
        // An unchanged pattern means no translation was found. The original phrase is used rather
        // than the refilled pattern, so its digits stay exactly as written.
        if (translated == pattern) {
            out += phrase;
        } else {
            std::vector<std::string> values;
            for (long long n : numbers) values.push_back(FormatNumber(n));
            std::string filled = FormatPlaceholders(translated, values);
            // One sentence: the phrases after the first go on in lower case.
            if (!out.empty() && !filled.empty() && filled[0] >= 'A' && filled[0] <= 'Z') filled[0] = static_cast<char>(filled[0] - 'A' + 'a');
            out += filled;
        }
        if (end == std::string::npos) break;
        out += kSeparator;
        start = end + kSeparator.size();
    }
    return out;
}

std::string FormatNumber(long long value) {
    // Adding 1 before negating keeps the smallest long long in range, as its plain negation would
    // overflow.
    const unsigned long long magnitude =
        value < 0 ? static_cast<unsigned long long>(-(value + 1)) + 1ULL : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    out.reserve(digits.size() + digits.size() / 3 + 1);
    // English groups thousands with commas; Chinese writes the digits as they are.
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: in 12345 a comma goes in at i = 2, where 3 are left,
        // giving 12,345. The sign is not among the digits, so it never shifts the groups.
        if (g_english && i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace engine::Localization
