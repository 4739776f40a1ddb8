// Which language the environment asks for, how numbers are written in each language, and the
// compiled catalogs the game reads its English texts from.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/Localization.h"
#include "engine/MessageCatalog.h"

using namespace engine;

// Sets inputs that can change the game's language, then checks the answers that come back through
// the static Localization calls and through separate MessageCatalog objects. The current language,
// its listener and the loaded catalog are shared by the whole process, so the tests that change
// the language put it back to Chinese at their end. Binary catalogs are built in memory by one
// helper and parsed either whole or with chosen bytes damaged. The last test loads a catalog from
// disk and then initialises again from a directory that does not exist, which leaves the other
// tests without English texts.
struct EnvironmentCase {
    const char* name;
    const char* language;  // LANGUAGE
    const char* lang;      // LANG
    const char* expected;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const EnvironmentCase& c, std::ostream* out) { *out << c.name; }

class LanguageFromEnvironment : public ::testing::TestWithParam<EnvironmentCase> {
protected:
    // Runs after each case, even a failed one, so that a language set here does not reach later
    // tests in the same process.
    void TearDown() override {
        ::unsetenv("LANGUAGE");
        ::unsetenv("LANG");
    }
};

// LC_ALL and LC_MESSAGES are cleared first because they outrank LANG in the usual locale rules;
// the answer must depend on the two variables of the case alone.
TEST_P(LanguageFromEnvironment, PicksEnglishOnlyWhenAskedFirst) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    const auto& c = GetParam();
    // A null pointer removes the variable, while "" sets it to an empty value. The case
    // EmptyLanguageFallsToLang needs that difference.
    if (c.language) ::setenv("LANGUAGE", c.language, 1);
    else ::unsetenv("LANGUAGE");
    if (c.lang) ::setenv("LANG", c.lang, 1);
    else ::unsetenv("LANG");
    EXPECT_EQ(Localization::LanguageFromEnvironment(), c.expected);
}

// LANGUAGE is a list read from the left: in "fr_FR:de:en_GB:zh" the first two entries are passed
// over and en_GB decides, although zh follows and LANG is Chinese. "eno:enx" shows that whole
// language codes count, not their first two letters. The lambda at the end makes each test's name,
// which must be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageFromEnvironment,
    ::testing::Values(EnvironmentCase{"Nothing", nullptr, nullptr, "zh"},
                      EnvironmentCase{"EnglishLang", nullptr, "en_GB.UTF-8", "en"},
                      EnvironmentCase{"ChineseLang", nullptr, "zh_CN.UTF-8", "zh"},
                      EnvironmentCase{"CLocale", nullptr, "C.UTF-8", "zh"},
                      EnvironmentCase{"LanguageBeforeLang", "en:zh", "zh_CN.UTF-8", "en"},
                      EnvironmentCase{"ChineseFirstInLanguage", "zh_TW:en", "en_US.UTF-8", "zh"},
                      EnvironmentCase{"EmptyLanguageFallsToLang", "", "en_US.UTF-8", "en"},
                      // A browser's list of languages, in its own spelling.
                      EnvironmentCase{"BrowserEnglish", "en-US:en", "zh_CN.UTF-8", "en"},
                      EnvironmentCase{"FirstLanguageTheGameHas", "fr_FR:de:en_GB:zh", "zh_CN.UTF-8", "en"},
                      EnvironmentCase{"ChineseBeforeEnglish", "fr:zh-CN:en", "en_US.UTF-8", "zh"},
                      EnvironmentCase{"NoKnownLanguageFallsToLang", "fr:de", "en_US.UTF-8", "en"},
                      EnvironmentCase{"NotEnglishButStartsWithEn", "eno:enx", nullptr, "zh"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Localization, NumbersAreGroupedInEnglishOnly) {
    struct Case {
        long long value;
        const char* zh;
        const char* en;
    };
    // 999 and 1000 lie on either side of the first comma, the negative number keeps its sign in
    // front of the first group, and the last value is the largest a signed 64-bit integer holds.
    const Case cases[] = {{0, "0", "0"},           {999, "999", "999"},         {1000, "1000", "1,000"},
                          {12345, "12345", "12,345"}, {-1234567, "-1234567", "-1,234,567"},
                          {9223372036854775807LL, "9223372036854775807", "9,223,372,036,854,775,807"}};
    for (const char* language : {"zh", "en"}) {
        Localization::SetLanguage(language);
        for (const Case& c : cases)
            EXPECT_EQ(Num(c.value), std::string(language[0] == 'e' ? c.en : c.zh)) << language << " " << c.value;
    }
    Localization::SetLanguage("zh");
}

TEST(Localization, WithoutCatalogsTextsShowAsWritten) {
    Localization::SetLanguage("en");
    EXPECT_EQ(Tr("继续"), "继续");
    Localization::SetLanguage("klingon");  // unknown: logged and ignored
    // An unknown language keeps the one set before it; it does not fall back to Chinese.
    EXPECT_EQ(Localization::Language(), "en");
    Localization::SetLanguage("zh");
}

TEST(Localization, PhrasesAreLookedUpWithTheirNumbersTakenOut) {
    std::vector<long long> numbers;
    EXPECT_EQ(Localization::PhrasePattern("收集 20 块蓝色饼干", &numbers), "收集 {0} 块蓝色饼干");
    EXPECT_EQ(numbers, (std::vector<long long>{20}));
    // Emptied so that the next comparison sees the numbers of the second phrase alone.
    numbers.clear();
    // Placeholders are numbered in reading order: 3 becomes {0} and 12 becomes {1}, and the vector
    // holds the values in that same order.
    EXPECT_EQ(Localization::PhrasePattern("把 3 个点心送到 12 号篮子", &numbers), "把 {0} 个点心送到 {1} 号篮子");
    EXPECT_EQ(numbers, (std::vector<long long>{3, 12}));
    // Chinese, or a catalog without the phrase: the text as written.
    Localization::SetLanguage("zh");
    EXPECT_EQ(Localization::TranslatePhrases("收集 20 块蓝色饼干, 得到 3000 分"), "收集 20 块蓝色饼干, 得到 3000 分");
    Localization::SetLanguage("en");
    // 3000 stays without a comma even in English, because a phrase with no translation comes back
    // untouched.
    EXPECT_EQ(Localization::TranslatePhrases("收集 20 块蓝色饼干, 得到 3000 分"), "收集 20 块蓝色饼干, 得到 3000 分");
    Localization::SetLanguage("zh");
}

// A catalog as msgfmt lays one out: header, the originals' table, the translations' table, texts.
std::string CompiledCatalog(const std::vector<std::pair<std::string, std::string>>& messages, bool bigEndian = false) {
    std::string out;
    // Shifts rather than copies memory, so the bytes do not depend on the machine running the
    // test: 0x950412de becomes de 12 04 95, or 95 04 12 de when bigEndian is set.
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i)));
    };
    const auto n = static_cast<uint32_t>(messages.size());
    // The header is seven words, 28 bytes, and each table entry is a length and an offset, 8
    // bytes. Two messages put the originals' table at 28, the translations' at 44 and the first
    // text at 60.
    const uint32_t originals = 28, translations = originals + 8 * n;
    uint32_t text = translations + 8 * n;
    std::string texts;
    word(0x950412de), word(0), word(n), word(originals), word(translations), word(0), word(0);
    for (int side = 0; side < 2; ++side)
        for (const auto& m : messages) {
            const std::string& s = side == 0 ? m.first : m.second;
            word(static_cast<uint32_t>(s.size())), word(text);
            // The closing zero byte is stored but not counted in the length, so the running offset
            // moves on by size() + 1.
            texts += s + '\0';
            text += static_cast<uint32_t>(s.size() + 1);
        }
    return out + texts;
}

TEST(MessageCatalog, ReadsCatalogsOfEitherByteOrder) {
    // Only two of the four entries can be looked up: the one with an empty original holds the
    // catalog's header, and the last has no translation.
    const std::vector<std::pair<std::string, std::string>> messages = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"}, {"继续", "Continue"}, {"关卡 ", "Level "}, {"未译", ""}};
    for (bool bigEndian : {false, true}) {
        MessageCatalog catalog;
        std::string error;
        ASSERT_TRUE(catalog.Parse(CompiledCatalog(messages, bigEndian), error)) << error;
        EXPECT_EQ(catalog.size(), 2u) << "the header and an empty translation show the text as written";
        ASSERT_NE(catalog.Find("继续"), nullptr);
        EXPECT_EQ(*catalog.Find("继续"), "Continue");
        EXPECT_EQ(*catalog.Find("关卡 "), "Level ");
        EXPECT_EQ(catalog.Find("未译"), nullptr);
        EXPECT_EQ(catalog.Find(""), nullptr);
    }
}

TEST(MessageCatalog, RefusesDamagedCatalogsWithoutReadingPastThem) {
    const std::string good = CompiledCatalog({{"继续", "Continue"}, {"关卡 ", "Level "}});
    // Overwrites four bytes of a copy in little-endian order, the order `good` was built in;
    // `good` itself stays whole for the next case.
    auto patched = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The offsets follow the layout for two messages: 8 is the count, 12 the originals' table
    // offset, 28 + 8 the second original's length and 28 + 16 + 4 the first translation's offset.
    // At 0xfffffff0 a 16-byte table would end at 0 in 32-bit arithmetic, so the bounds check must
    // not wrap. The last case drops "Level " with its zero byte, and the zero byte after
    // "Continue".
    const Case cases[] = {
        {"Empty", "", "not a compiled message catalog"},
        {"WrongMagic", patched(0, 0x12345678), "not a compiled message catalog"},
        {"HeaderCutShort", good.substr(0, 14), "cut short"},
        {"LaterRevision", patched(4, 2u << 16), "revision"},
        {"MoreMessagesThanTables", patched(8, 0x10000000), "outside the catalog"},
        {"TableOutsideFile", patched(12, 0xfffffff0), "outside the catalog"},
        {"TextLongerThanFile", patched(28 + 8, 0xffffffff), "outside the catalog"},
        {"TextOffsetOutsideFile", patched(28 + 16 + 4, static_cast<uint32_t>(good.size()) + 1), "outside the catalog"},
        {"TextsCutOff", good.substr(0, good.size() - 8), "outside the catalog"},
    };
    for (const Case& c : cases) {
        MessageCatalog catalog;
        std::string error;
        EXPECT_FALSE(catalog.Parse(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(catalog.empty()) << c.name << " kept part of a damaged catalog";
    }
    MessageCatalog missing;
    std::string error;
    EXPECT_FALSE(missing.Load("/nonexistent/bakeshop.mo", error));
    EXPECT_NE(error.find("/nonexistent/bakeshop.mo"), std::string::npos) << error;
}

// The catalog the build compiles from po/en.po, as the game opens it at start.
TEST(Localization, EnglishComesFromTheCompiledCatalog) {
    std::vector<std::string> heard;
    Localization::SetLanguageListener([&](const std::string& language) { heard.push_back(language); });
    Localization::Init("bakeshop", BAKESHOP_LOCALE_DIR, "en");
    EXPECT_EQ(Tr("下一步"), "Next");
    EXPECT_EQ(Tr("不在目录里的字"), "不在目录里的字");
    // Each phrase is looked up by its own pattern, and the numbers are put back in the English
    // form, so 1200 returns as 1,200.
    EXPECT_EQ(Localization::TranslatePhrases("收集 1200 块红色饼干, 收集 3 块紫色饼干"),
              "Collect 1,200 red cookies, collect 3 purple cookies");
    Localization::SetLanguage("zh");
    EXPECT_EQ(Tr("下一步"), "下一步");
    Localization::SetLanguage("en");
    EXPECT_EQ(Tr("下一步"), "Next");
    // The first "zh" is heard on registration, the first "en" comes from Init, and the last two
    // from the SetLanguage calls.
    EXPECT_EQ(heard, (std::vector<std::string>{"zh", "en", "zh", "en"})) << "the listener hears the language at once and at every change";

    // The listener holds a reference to the local vector, so it must be removed before the test
    // returns.
    Localization::SetLanguageListener(nullptr);
    Localization::Init("bakeshop", "/nonexistent", "zh");  // no catalog again for the other tests
    Localization::SetLanguage("en");
    // With English chosen, the Chinese text proves that the second Init dropped the catalog loaded
    // before.
    EXPECT_EQ(Tr("下一步"), "下一步");
    Localization::SetLanguage("zh");
}
