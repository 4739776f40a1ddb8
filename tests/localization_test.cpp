// Which language the environment asks for, and how numbers are written in each language.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Localization.h"

using namespace engine;

struct EnvironmentCase {
    const char* name;
    const char* language;  // LANGUAGE
    const char* lang;      // LANG
    const char* expected;
};
void PrintTo(const EnvironmentCase& c, std::ostream* out) { *out << c.name; }

class LanguageFromEnvironment : public ::testing::TestWithParam<EnvironmentCase> {
protected:
    void TearDown() override {
        ::unsetenv("LANGUAGE");
        ::unsetenv("LANG");
    }
};

TEST_P(LanguageFromEnvironment, PicksEnglishOnlyWhenAskedFirst) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    const auto& c = GetParam();
    if (c.language) ::setenv("LANGUAGE", c.language, 1);
    else ::unsetenv("LANGUAGE");
    if (c.lang) ::setenv("LANG", c.lang, 1);
    else ::unsetenv("LANG");
    EXPECT_EQ(Localization::LanguageFromEnvironment(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LanguageFromEnvironment,
    ::testing::Values(EnvironmentCase{"Nothing", nullptr, nullptr, "zh"},
                      EnvironmentCase{"EnglishLang", nullptr, "en_GB.UTF-8", "en"},
                      EnvironmentCase{"ChineseLang", nullptr, "zh_CN.UTF-8", "zh"},
                      EnvironmentCase{"CLocale", nullptr, "C.UTF-8", "zh"},
                      EnvironmentCase{"LanguageBeforeLang", "en:zh", "zh_CN.UTF-8", "en"},
                      EnvironmentCase{"ChineseFirstInLanguage", "zh_TW:en", "en_US.UTF-8", "zh"},
                      EnvironmentCase{"EmptyLanguageFallsToLang", "", "en_US.UTF-8", "en"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Localization, NumbersAreGroupedInEnglishOnly) {
    struct Case {
        long long value;
        const char* zh;
        const char* en;
    };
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
    EXPECT_EQ(Localization::Language(), "en");
    Localization::SetLanguage("zh");
}

TEST(Localization, PhrasesAreLookedUpWithTheirNumbersTakenOut) {
    std::vector<long long> numbers;
    EXPECT_EQ(Localization::PhrasePattern("收集 20 块蓝色饼干", &numbers), "收集 {0} 块蓝色饼干");
    EXPECT_EQ(numbers, (std::vector<long long>{20}));
    numbers.clear();
    EXPECT_EQ(Localization::PhrasePattern("把 3 个点心送到 12 号篮子", &numbers), "把 {0} 个点心送到 {1} 号篮子");
    EXPECT_EQ(numbers, (std::vector<long long>{3, 12}));
    // Chinese, or a catalog without the phrase: the text as written.
    Localization::SetLanguage("zh");
    EXPECT_EQ(Localization::TranslatePhrases("收集 20 块蓝色饼干, 得到 3000 分"), "收集 20 块蓝色饼干, 得到 3000 分");
    Localization::SetLanguage("en");
    EXPECT_EQ(Localization::TranslatePhrases("收集 20 块蓝色饼干, 得到 3000 分"), "收集 20 块蓝色饼干, 得到 3000 分");
    Localization::SetLanguage("zh");
}
