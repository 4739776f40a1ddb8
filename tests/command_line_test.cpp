// The command line read through the options table: values, optional values, refusals, and the
// --help written from the same table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Parse turns a list of words into the argument array a program receives and passes it to
// ParseOptions. The result is either filled Options or an empty optional with the reason in error,
// and the tests compare fields or the exact text. The help test goes the other way, from
// OptionTable to the text of Usage.
std::optional<Options> Parse(std::vector<const char*> words, std::string& error) {
    words.insert(words.begin(), "bakeshop");
    // The words are string literals behind a cast, so ParseOptions must not write through the
    // pointers it gets.
    return ParseOptions(static_cast<int>(words.size()), const_cast<char**>(words.data()), error);
}

}  // namespace

TEST(CommandLine, ASizeGivenIsASizeUsedEvenWhenItIsTheDefault) {
    std::string error;
    auto a = Parse({"--size", "720x1280"}, error);
    auto b = Parse({}, error);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->sizeGiven);
    EXPECT_FALSE(b->sizeGiven);
}

TEST(CommandLine, TheLabsRangeIsOptionalAndNeverSwallowsTheNextOption) {
    struct Case {
        std::vector<const char*> words;
        std::string range;
        int games;
    };
    // A following word that is itself an option leaves the range empty: "--evaluate --games 7"
    // gives range "" and 7 games. Without --games the count stays at 100.
    const Case cases[] = {
        {{"--evaluate"}, "", 100},
        {{"--evaluate", "1-5"}, "1-5", 100},
        {{"--evaluate", "--games", "7"}, "", 7},
        {{"--evaluate", "3", "--games", "7"}, "3", 7},
        {{"--games", "7", "--evaluate"}, "", 7},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = Parse(c.words, error);
        ASSERT_TRUE(o) << error;
        EXPECT_TRUE(o->evaluate);
        EXPECT_EQ(o->evaluateRange, c.range);
        EXPECT_EQ(o->games, c.games);
    }
}

TEST(CommandLine, RefusalsSayWhatIsWrong) {
    struct Case {
        std::vector<const char*> words;
        std::string error;
    };
    // Texts are compared whole, so rewording a message means changing it here too. Asking for help
    // or the version also yields no Options, with just "help" or "version" as the text.
    const Case cases[] = {
        {{"--level"}, "--level needs a value"},
        {{"--level", "0"}, "--level needs a level number, not \"0\""},
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--jobs", "2000"}, "--jobs needs a whole number from 1 to 1024, not \"2000\""},
        {{"--seconds", "inf"}, "--seconds needs a number of seconds from 0 to 1000000, not \"inf\""},
        {{"--autoplay", "1.5"}, "--autoplay knows the policies random and greedy and a share of greedy moves from 0 to 1, not \"1.5\""},
        {{"--autoplay", "nan"}, "--autoplay knows the policies random and greedy and a share of greedy moves from 0 to 1, not \"nan\""},
        {{"--stock", "many"}, "--stock needs none, fresh or a number of each booster from 0 to 999, not \"many\""},
        {{"--check-level"}, "--check-level needs a value"},
        // A flag takes no value: what follows it is read as the next option.
        {{"--headless", "yes"}, "unknown option yes"},
        {{"-h"}, "help"},
        {{"--level", "3", "--version"}, "version"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.words, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, HelpListsEveryOptionOnceWithItsExplanationAligned) {
    const std::string help = Usage();
    for (const OptionSpec& option : OptionTable()) {
        // The leading line break and indent tie the match to an option's own line, not to a
        // mention inside another explanation.
        const std::string head = std::string("\n  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        const size_t at = help.find(head + " ");
        ASSERT_NE(at, std::string::npos) << option.name;
        EXPECT_EQ(help.find(head + " ", at + 1), std::string::npos) << option.name << " is listed twice";
        // The explanation starts in the same column for every option.
        const size_t text = help.find_first_not_of(' ', at + head.size());
        // The match begins at the line break, hence the extra 1. Text in column 22 after an indent
        // of 2 and at least one blank leaves 19 characters for name and value together.
        EXPECT_EQ(text - at - 1, 22u) << option.name;
    }
}
