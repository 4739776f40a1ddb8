#include "engine/Localization.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/UI.h"

#if defined(__GLIBC__)
#include <libintl.h>
#define BAKESHOP_HAVE_GETTEXT 1
#endif

namespace engine::Localization {
namespace {
std::string g_domain;
std::string g_language = "zh";
bool g_english = false;  // g_language == "en", asked for every number shown
[[maybe_unused]] bool g_open = false;  // the catalogs could be opened (gettext builds only)

std::string FirstChoice(const char* value) {
    std::string v = value ? value : "";
    v = v.substr(0, v.find(':'));
    return v;
}

bool IsKnown(const std::string& language) { return language == "zh" || language == "en"; }

void Apply() {
    g_english = g_language == "en";
#ifdef BAKESHOP_HAVE_GETTEXT
    if (!g_open) return;
    // gettext picks the catalog from LANGUAGE; the texts as written have no catalog of their own.
    ::setenv("LANGUAGE", g_language == "en" ? "en" : "zh_CN", 1);
    // Naming the domain again tells gettext to forget the translations it has looked up.
    ::textdomain(g_domain.c_str());
#endif
}
}  // namespace

std::string LanguageFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string choice = FirstChoice(std::getenv(name));
        if (choice.empty()) continue;
        if (choice == "C" || choice == "POSIX" || choice.rfind("C.", 0) == 0) return "zh";
        return choice.rfind("en", 0) == 0 ? "en" : "zh";
    }
    return "zh";
}

void Init(const std::string& domain, const std::filesystem::path& localeDir, const std::string& preferred) {
    g_domain = domain;
#ifdef BAKESHOP_HAVE_GETTEXT
    // Only the messages follow the language: numbers keep the "C" form the data files are written in.
    // A locale that is not installed here still gets its catalog through LANGUAGE under C.UTF-8.
    const char* set = std::setlocale(LC_MESSAGES, "");
    if (!set || std::strcmp(set, "C") == 0 || std::strcmp(set, "POSIX") == 0) std::setlocale(LC_MESSAGES, "C.UTF-8");
    // The system's own messages (a file that cannot be opened, ...) then come in that language too;
    // under a plain "C" character set they would print as question marks.
    if (const char* ctype = std::setlocale(LC_CTYPE, nullptr); ctype && (!std::strcmp(ctype, "C") || !std::strcmp(ctype, "POSIX")))
        std::setlocale(LC_CTYPE, "C.UTF-8");
    g_open = ::bindtextdomain(domain.c_str(), localeDir.c_str()) != nullptr &&
             ::bind_textdomain_codeset(domain.c_str(), "UTF-8") != nullptr;
    if (!g_open) Log::Info("language: cannot open the message catalogs in ", localeDir.string());
#else
    (void)localeDir;
#endif
    g_language = IsKnown(preferred) ? preferred : LanguageFromEnvironment();
    Apply();
}

const std::string& Language() { return g_language; }

void SetLanguage(const std::string& language) {
    if (!IsKnown(language)) {
        Log::Info("language: unknown language \"", language, "\"; keeping ", g_language);
        return;
    }
    g_language = language;
    Apply();
    for (Entity* o : AllObjects())
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<UIText*>(c.get())) t->Retranslate();
}

std::string Translate(const std::string& text) {
#ifdef BAKESHOP_HAVE_GETTEXT
    if (g_open && g_language != "zh" && !text.empty()) return ::dgettext(g_domain.c_str(), text.c_str());
#endif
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
    const unsigned long long magnitude =
        value < 0 ? static_cast<unsigned long long>(-(value + 1)) + 1ULL : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out = value < 0 ? "-" : "";
    out.reserve(digits.size() + digits.size() / 3 + 1);
    // English groups thousands with commas; Chinese writes the digits as they are.
    for (size_t i = 0; i < digits.size(); ++i) {
        if (g_english && i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace engine::Localization
