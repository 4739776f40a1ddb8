// The save file: its bytes, the keep-best rule, restarts, interrupted writes and unreadable files.
#include <filesystem>
#include <fstream>

#include "DataFolder.h"
#include "EngineFixture.h"
#include "LevelFixtures.h"
#include "bridge/utils/ToastCallPoint.h"
#include "engine/Nrbf.h"
#include "engine/Prefs.h"
#include "progress/GameData.h"

namespace {
namespace fs = std::filesystem;

// Takes ints so that values such as 0xFF can stand in a braced list, which would be an error for a
// signed char. Building by push_back keeps zero bytes, where a plain string literal would end at
// the first one.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// 22 bytes stand before the length prefix. The tests below rely on the offsets: the record byte at
// 0, the header id at 5 to 8, the string record byte 0x06 at 17 and the length prefix from 22 on.
const std::string kHeader = Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 0x06, 1, 0, 0, 0});

// Writes straight to the path, past the engine's own writer, so the before-rename hook does not
// see it. Binary mode keeps newline bytes as they are, and the stream closes on return, so the
// file is complete before the next step reads it.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// ---- the string record --------------------------------------------------------------------

TEST(SaveFileNrbf, LengthPrefixUsesSevenBitGroups) {
    // Each group holds seven bits, lowest first, and the high bit says that another follows: 150
    // is 1 * 128 + 22, so 0x16 with the high bit gives 0x96, then 0x01. The cases sit on both
    // sides of each change in size (127 and 128, 16383 and 16384). The largest length fills four
    // groups, 28 bits, and leaves three bits for the last byte, 0x07.
    struct Case {
        uint32_t length;
        std::string prefix;
    } cases[] = {
        {0, Bytes({0x00})},          {5, Bytes({0x05})},         {127, Bytes({0x7F})},
        {128, Bytes({0x80, 0x01})},  {150, Bytes({0x96, 0x01})}, {16383, Bytes({0xFF, 0x7F})},
        {16384, Bytes({0x80, 0x80, 0x01})}, {0x7FFFFFFF, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::Nrbf::LengthPrefix(c.length), c.prefix) << c.length;
}

TEST(SaveFileNrbf, A150ByteJsonTextIsLaidOutByteForByte) {
    // The text around the digits takes 18 characters, 16 before and 2 after, so the filler brings
    // it to exactly 150. That is past 127 and so needs a prefix of two bytes.
    std::string text = "{\"player_coin\":\"" + std::string(150 - 18, '9') + "\"}";
    ASSERT_EQ(text.size(), 150u);
    std::string bytes = engine::Nrbf::WriteString(text);
    EXPECT_EQ(bytes, kHeader + Bytes({0x96, 0x01}) + text + Bytes({0x0B}));
    std::string back, error;
    ASSERT_TRUE(engine::Nrbf::ReadString(bytes, back, error)) << error;
    EXPECT_EQ(back, text);
}

TEST(SaveFileNrbf, ReadingRefusesAnythingButThatLayout) {
    // This text has 17 characters, so its prefix is a single byte and the whole record is 22 + 1 +
    // 17 + 1 = 41 bytes. The cut and patched copies below are made from it.
    const std::string good = engine::Nrbf::WriteString("{\"player_coin\":1}");
    std::string text, error;
    // Every truncation, down to nothing.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(engine::Nrbf::ReadString(good.substr(0, n), text, error)) << "cut at " << n;
    // The patched copies change one part and leave the rest valid, so a refusal can only come from
    // that part. The overlong prefix still asks for more after its fifth byte, where a 32-bit
    // length has to end. The prefix 0x7F promises 127 bytes when only four follow.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"header record", std::string(1, '\x01') + good.substr(1)},
        {"header id", good.substr(0, 5) + Bytes({0, 0, 0, 0}) + good.substr(9)},
        {"string record", good.substr(0, 17) + Bytes({0x07}) + good.substr(18)},
        {"message end", good.substr(0, good.size() - 1) + Bytes({0x0C})},
        {"trailing byte", good + Bytes({0x00})},
        {"length too long", kHeader + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01})},
        {"length past the end", kHeader + Bytes({0x7F}) + "abc" + Bytes({0x0B})},
        {"plain JSON", std::string("{\"player_coin\":1,\"opened_level\":1,\"single_breaker\":0}")},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that a message found afterwards was set by this call and not
        // left over from the one before.
        error.clear();
        EXPECT_FALSE(engine::Nrbf::ReadString(c.bytes, text, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// ---- GameData ----------------------------------------------------------------------------

class SaveFileTest : public EngineTest {
protected:
    DataFolder folder;
    // Log lines gathered since the test began or last cleared them. Tests that expect an exact
    // number of lines have to clear this between cases.
    std::vector<std::string> lines;

    void SetUp() override {
        EngineTest::SetUp();
        // The sink holds a pointer to this fixture, so TearDown has to take it off before the
        // fixture goes.
        engine::Log::SetSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        // Hooks are global and outlast a test. Taking this one off here keeps a test that stops
        // half way from making the next test's writes fail.
        engine::SetBeforeRenameHookForTest(nullptr);
        engine::Log::SetSink(nullptr);
        EngineTest::TearDown();
    }
    fs::path SaveFile() const { return folder.path() / "cookie.dat"; }
    // The default argument becomes a JSON null, which means that no scene fields are set. Fields
    // have to be in place before Attach, because callers expect the file to have been read, or
    // first written, by the time this returns. The object owns the component, and the returned
    // pointer is only borrowed.
    GameData* Start(nlohmann::json fields = nullptr) {
        auto* o = engine::CreateObject("GameData");
        auto c = std::make_unique<GameData>();
        if (!fields.is_null()) c->Deserialize(fields);
        return static_cast<GameData*>(o->Attach(std::move(c)));
    }
    // A restart: the world goes, and a new GameData reads the file.
    GameData* Restart() {
        // Pointers from an earlier Start belong to the world that ends here, so a caller must go
        // on with the returned one. No save is called on the way, so the new GameData can only
        // know what had already reached the file.
        engine::Engine::ResetForTest();
        return Start();
    }
    // Goes through the real reader, so a file with a damaged layout fails the test as well. It
    // uses EXPECT because the ASSERT macros need a function that returns void. The && keeps a
    // missing file from being dereferenced.
    std::string SavedText() const {
        std::string text, error;
        auto bytes = engine::ReadWholeFile(SaveFile());
        EXPECT_TRUE(bytes && engine::Nrbf::ReadString(*bytes, text, error)) << error;
        return text;
    }
};

// Compared as text, so the key order and the lack of spaces matter. Other tests patch it: the
// value of player_coin is the character at index 15, and "[]" occurs once, as the empty list of
// records.
const char* kFirstRun =
    "{\"player_coin\":0,\"opened_level\":1,\"single_breaker\":0,\"row_breaker\":0,\"column_breaker\":0,"
    "\"rainbow_breaker\":0,\"oven_breaker\":0,\"begin_five_moves\":0,\"begin_rainbow\":0,"
    "\"begin_bomb_breaker\":0,\"level_statistics\":[]}";

TEST_F(SaveFileTest, FirstRunWritesTheStartingValuesAtOnce) {
    // Shows that the file read below was made by Start and was not there before.
    ASSERT_FALSE(fs::exists(SaveFile()));
    GameData* data = Start();
    EXPECT_EQ(GameData::instance.get(), data);
    EXPECT_EQ(data->GetOpendedLevel(), 1);
    auto bytes = engine::ReadWholeFile(SaveFile());
    ASSERT_TRUE(bytes);
    std::string text = kFirstRun;
    // Pins the length that the literal bytes on the next line depend on: 209 is 1 * 128 + 81, and
    // 81 is 0x51, which becomes 0xD1 with the high bit set.
    ASSERT_EQ(text.size(), 209u);
    EXPECT_EQ(bytes->substr(22, 2), Bytes({0xD1, 0x01}));  // 209 in two 7-bit groups
    EXPECT_EQ(*bytes, kHeader + engine::Nrbf::LengthPrefix(uint32_t(text.size())) + text + Bytes({0x0B}));
    EXPECT_TRUE(lines.empty());
}

TEST_F(SaveFileTest, TheExampleStateGivesTheExampleTextAndSurvivesARestart) {
    GameData* data = Start();
    // These two fields are set without a save call. They reach the file because
    // SaveLevelStatistics writes the whole state, not just its own record.
    data->playerCoin = 150;
    data->openedLevel = 3;
    data->SaveLevelStatistics(1, 5230, 3);
    data->SaveLevelStatistics(2, 3100, 1);
    const std::string example =
        "{\"player_coin\":150,\"opened_level\":3,\"single_breaker\":0,\"row_breaker\":0,\"column_breaker\":0,"
        "\"rainbow_breaker\":0,\"oven_breaker\":0,\"begin_five_moves\":0,\"begin_rainbow\":0,"
        "\"begin_bomb_breaker\":0,\"level_statistics\":[{\"level_number\":1,\"level_score\":5230,"
        "\"level_star\":3},{\"level_number\":2,\"level_score\":3100,\"level_star\":1}]}";
    EXPECT_EQ(SavedText(), example);

    data->SaveRainbowBreaker(4);
    data->SaveBeginBombBreaker(2);
    data->SavePlayerCoin(120);  // spending writes at once
    data = Restart();
    EXPECT_EQ(data->GetPlayerCoin(), 120);
    EXPECT_EQ(data->GetOpendedLevel(), 3);
    EXPECT_EQ(data->GetRainbowBreaker(), 4);
    EXPECT_EQ(data->GetBeginBombBreaker(), 2);
    EXPECT_EQ(data->GetLevelScore(1), 5230);
    EXPECT_EQ(data->GetLevelStar(2), 1);
    ASSERT_EQ(data->levelStatistics.size(), 2u);
    EXPECT_EQ(data->levelStatistics[0].at("level_number"), 1);
}

TEST_F(SaveFileTest, EverySaveOperationWritesItsOwnKey) {
    // Ties each save method to its getter and its key, so that a method which stores under a
    // neighbour's key, or a getter which reads the wrong field, shows up by name.
    struct Case {
        void (GameData::*save)(int);
        int (GameData::*get)() const;
        const char* key;
    } cases[] = {
        {&GameData::SavePlayerCoin, &GameData::GetPlayerCoin, "player_coin"},
        {&GameData::SaveOpendedLevel, &GameData::GetOpendedLevel, "opened_level"},
        {&GameData::SaveSingleBreaker, &GameData::GetSingleBreaker, "single_breaker"},
        {&GameData::SaveRowBreaker, &GameData::GetRowBreaker, "row_breaker"},
        {&GameData::SaveColumnBreaker, &GameData::GetColumnBreaker, "column_breaker"},
        {&GameData::SaveRainbowBreaker, &GameData::GetRainbowBreaker, "rainbow_breaker"},
        {&GameData::SaveOvenBreaker, &GameData::GetOvenBreaker, "oven_breaker"},
        {&GameData::SaveBeginFiveMoves, &GameData::GetBeginFiveMoves, "begin_five_moves"},
        {&GameData::SaveBeginRainbow, &GameData::GetBeginRainbow, "begin_rainbow"},
        {&GameData::SaveBeginBombBreaker, &GameData::GetBeginBombBreaker, "begin_bomb_breaker"},
    };
    GameData* data = Start();
    // Each case gets its own number, 11 to 20, so two mixed-up fields cannot pass by holding equal
    // values. The numbers also differ from the starting 0 and 1, and 12, which goes to the opened
    // level, stays within the range that loading accepts.
    int value = 11;
    for (const auto& c : cases) {
        (data->*c.save)(value);
        EXPECT_EQ((data->*c.get)(), value) << c.key;
        EXPECT_EQ(nlohmann::json::parse(SavedText())[c.key], value) << c.key;
        ++value;
    }
    data = Restart();
    // Counts through the same numbers again. By now all ten saves have happened, so this also
    // shows that no later save disturbed an earlier key.
    value = 11;
    for (const auto& c : cases) EXPECT_EQ((data->*c.get)(), value++) << c.key;
}

TEST_F(SaveFileTest, BestScoreAndBestStarsAreKeptApartInFirstFinishOrder) {
    GameData* data = Start();
    data->SaveLevelStatistics(9, 800, 2);
    // Level 4 finishes three times. 2000 points with 1 star, then 1500 with 3, leave 2000 and 3,
    // each the best on its own though no single finish had both. The last, 1000 with 0 stars,
    // improves neither.
    data->SaveLevelStatistics(4, 2000, 1);
    data->SaveLevelStatistics(4, 1500, 3);
    data->SaveLevelStatistics(4, 1000, 0);
    data->SaveLevelStatistics(2, 100, 1);  // a first finish goes last, after higher levels
    auto stats = nlohmann::json::parse(SavedText())["level_statistics"];
    // The plain JSON type sorts the keys inside an object, so this comparison proves the order of
    // the records but not the order of the keys within one.
    EXPECT_EQ(stats.dump(),
              "[{\"level_number\":9,\"level_score\":800,\"level_star\":2},"
              "{\"level_number\":4,\"level_score\":2000,\"level_star\":3},"
              "{\"level_number\":2,\"level_score\":100,\"level_star\":1}]");
    EXPECT_EQ(data->GetLevelScore(4), 2000);
    EXPECT_EQ(data->GetLevelStar(4), 3);
    // A level that was never finished has no record, and both getters answer 0 for it.
    EXPECT_EQ(data->GetLevelStar(7), 0);
    EXPECT_EQ(data->GetLevelScore(7), 0);
}

TEST_F(SaveFileTest, TheReaderTakesKeysByNameAndValuesByTheirTextForm) {
    // Another writer's order, a number written as text, and a record with its keys shuffled.
    const std::string text =
        "{\"level_statistics\":[{\"level_star\":2,\"level_number\":5,\"level_score\":\"900\"}],"
        "\"begin_bomb_breaker\":1,\"begin_rainbow\":2,\"begin_five_moves\":3,\"oven_breaker\":4,"
        "\"rainbow_breaker\":5,\"column_breaker\":6,\"row_breaker\":7,\"single_breaker\":8,"
        "\"opened_level\":6,\"player_coin\":\"150\"}";
    WriteFile(SaveFile(), engine::Nrbf::WriteString(text));
    GameData* data = Start();
    // Numbers written as text are accepted without a log line: they count as a valid form, not as
    // damage to be reported.
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(data->GetPlayerCoin(), 150);
    EXPECT_EQ(data->GetOpendedLevel(), 6);
    EXPECT_EQ(data->GetSingleBreaker(), 8);
    EXPECT_EQ(data->GetBeginBombBreaker(), 1);
    EXPECT_EQ(data->GetLevelScore(5), 900);
    EXPECT_EQ(data->GetLevelStar(5), 2);
    // An existing file is not rewritten at start-up; the next save writes our order, the record
    // keeping the order it came in.
    EXPECT_EQ(SavedText(), text);
    // The value has to differ from the loaded 150, since saving an unchanged value writes nothing.
    // In the new text the score "900" has become the number 900, because values are written from
    // what was parsed.
    data->SavePlayerCoin(151);
    EXPECT_EQ(SavedText(),
              "{\"player_coin\":151,\"opened_level\":6,\"single_breaker\":8,\"row_breaker\":7,\"column_breaker\":6,"
              "\"rainbow_breaker\":5,\"oven_breaker\":4,\"begin_five_moves\":3,\"begin_rainbow\":2,"
              "\"begin_bomb_breaker\":1,\"level_statistics\":[{\"level_star\":2,\"level_number\":5,"
              "\"level_score\":900}]}");
}

TEST_F(SaveFileTest, AnInterruptedWriteLeavesTheOldFile) {
    GameData* data = Start();
    // This write lands, so the file holds a known 10 before the next one is cut short.
    data->SavePlayerCoin(10);
    engine::SetBeforeRenameHookForTest([] { return false; });  // the power goes before the rename
    data->SavePlayerCoin(20);
    // Memory now holds 20 and the file 10. The restart below therefore tells which of the two a
    // player would come back to.
    engine::SetBeforeRenameHookForTest(nullptr);
    EXPECT_EQ(nlohmann::json::parse(SavedText())["player_coin"], 10);
    data = Restart();
    EXPECT_EQ(data->GetPlayerCoin(), 10);
}

TEST_F(SaveFileTest, UnreadableFilesAreKeptAsideAndTheGameStartsOver) {
    const std::string valid = engine::Nrbf::WriteString(kFirstRun);
    // Builds a save that is valid apart from one absent key. Parsing and dumping sorts the keys,
    // which does no harm because the reader finds them by name.
    auto without = [](const std::string& key) {
        auto j = nlohmann::json::parse(kFirstRun);
        j.erase(key);
        return engine::Nrbf::WriteString(j.dump());
    };
    // The reason is a fragment looked for in the log line, so it shows which check refused the
    // file. "player_coin=150" and its newline make 16 bytes, fewer than the 22 of the header, so
    // it counts as truncated. The bare JSON is long enough to get as far as the header check.
    // 4294967296 is 2 to the power 32, one more than even an unsigned 32-bit value can hold.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "truncated"},
        {"truncated", valid.substr(0, valid.size() - 20), "truncated"},
        {"not the format", "player_coin=150\n", "truncated"},
        {"not the format, longer", std::string(kFirstRun), "stream header expected"},
        {"not JSON", engine::Nrbf::WriteString("{player_coin:1"), "not valid JSON"},
        {"not an object", engine::Nrbf::WriteString("[1,2,3]"), "not a JSON object"},
        {"a key missing", without("oven_breaker"), "no \"oven_breaker\""},
        {"no records", without("level_statistics"), "no \"level_statistics\""},
        {"not a number", engine::Nrbf::WriteString("{\"player_coin\":\"lots\"}"), "\"player_coin\" is not"},
        {"too big", engine::Nrbf::WriteString(std::string(kFirstRun).replace(15, 1, "4294967296")),
         "\"player_coin\" is not a 32-bit integer"},
        {"records not a list", engine::Nrbf::WriteString(
                                   std::string(kFirstRun).replace(std::string(kFirstRun).find("[]"), 2, "{}")),
         "not an array"},
        {"a record short of a key",
         engine::Nrbf::WriteString(std::string(kFirstRun).replace(std::string(kFirstRun).find("[]"), 2,
                                                                  "[{\"level_number\":1,\"level_score\":5}]")),
         "level_statistics[0] has no \"level_star\""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The GameData of the case before has to be gone before the file is replaced. Otherwise
        // the one started below would be a second copy, which does not take over.
        engine::Engine::ResetForTest();
        lines.clear();
        WriteFile(SaveFile(), c.bytes);
        GameData* data = Start(nlohmann::json{{"playerCoin", 25}});  // the scene's starting coins
        // Files put aside by earlier cases stay in the folder, so the number in the expected name
        // rises with each case: the fifth goes to "cookie.dat.unreadable-5".
        ++n;
        const fs::path aside = folder.path() / ("cookie.dat.unreadable-" + std::to_string(n));
        // The unreadable file is kept whole, beside the new one, never over an earlier one.
        auto kept = engine::ReadWholeFile(aside);
        ASSERT_TRUE(kept) << aside;
        EXPECT_EQ(*kept, c.bytes);
        // Exactly one line is expected, and it has to carry the reason and the new name of the
        // file, so that the player's old save can be found.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("cannot be read"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(aside.filename().string()), std::string::npos) << lines[0];
        // A fresh start, written at once.
        EXPECT_EQ(data->GetPlayerCoin(), 25);
        EXPECT_EQ(data->GetOpendedLevel(), 1);
        EXPECT_TRUE(data->levelStatistics.empty());
        EXPECT_EQ(nlohmann::json::parse(SavedText())["player_coin"], 25);
    }
}

TEST_F(SaveFileTest, AUnreadableFileThatCannotBeKeptAsideIsNeverOverwritten) {
    WriteFile(SaveFile(), "junk");
    // Every aside name is taken by a folder, so neither a rename nor a copy can keep the file.
    for (int n = 1; n <= 100; ++n) fs::create_directory(folder.path() / ("cookie.dat.unreadable-" + std::to_string(n)));
    // The folders take the names 1 to 100. The test depends on the search for a free name ending
    // there: if it went on to 101, the file could be moved and a new save written.
    GameData* data = Start();
    // An explicit save with a changed value must not replace the file either, not only the write
    // at start-up.
    data->SavePlayerCoin(99);
    EXPECT_EQ(*engine::ReadWholeFile(SaveFile()), "junk");
    ASSERT_GE(lines.size(), 1u);
    EXPECT_NE(lines[0].find("could not be kept aside"), std::string::npos) << lines[0];
}

TEST_F(SaveFileTest, ALaterCopyLeavesTheSharedInstanceAndTheFileAlone) {
    GameData* data = Start();
    data->SavePlayerCoin(70);
    auto before = engine::ReadWholeFile(SaveFile());
    // A handle is used because the copy is destroyed during the next frame: the handle then tests
    // false, where a plain pointer would dangle. Its 5 coins differ from the saved 70, so a leak
    // into the file or the shared instance would show.
    engine::Handle<GameData> copy = Start(nlohmann::json{{"playerCoin", 5}});
    Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(GameData::instance.get(), data);
    EXPECT_TRUE(data->entity()->survivesSceneLoad());
    EXPECT_EQ(engine::ReadWholeFile(SaveFile()), before);
}

}  // namespace

namespace {
// Counts the writes that got as far as the rename. It lives outside the test so that a plain
// function can serve as the hook, and a test sets it to 0 before each stretch it measures.
int g_writes = 0;
bool CountWrite() {
    // Returning true lets the rename go ahead, so counting does not change what ends up in the
    // file.
    ++g_writes;
    return true;
}
}  // namespace

TEST_F(SaveFileTest, AChangeOfStateIsWrittenOnceAndNoChangeNotAtAll) {
    GameData* data = Start();
    // Set after Start, so the first-run write is not counted.
    engine::SetBeforeRenameHookForTest(CountWrite);

    g_writes = 0;
    {
        // While a SaveOnce is alive the save methods change memory only. The inner one ends first
        // but writes nothing, because the outer is still open; the single write comes when the
        // outer ends.
        GameData::SaveOnce outer(data);
        data->SaveLevelStatistics(4, 900, 2);
        {
            GameData::SaveOnce inner(data);
            data->SaveOpendedLevel(5);
        }
        data->SavePlayerCoin(30);
        EXPECT_EQ(g_writes, 0) << "written before the change was complete";
        // The file still shows the first-run level 1 although memory already holds 5, so no
        // half-finished state can be read back after a crash at this point.
        EXPECT_EQ(nlohmann::json::parse(SavedText())["opened_level"], 1);
    }
    EXPECT_EQ(g_writes, 1);
    auto saved = nlohmann::json::parse(SavedText());
    EXPECT_EQ(saved["opened_level"], 5);
    EXPECT_EQ(saved["player_coin"], 30);
    EXPECT_EQ(saved["level_statistics"][0]["level_score"], 900);

    g_writes = 0;
    // The value is the one already in the file, so there is nothing to write.
    data->SavePlayerCoin(30);
    data->SaveLevelStatistics(4, 800, 1);  // not better than the record: nothing changes
    { GameData::SaveOnce nothing(data); }
    EXPECT_EQ(g_writes, 0);

    // A write that did not land is not taken for the file's content.
    engine::SetBeforeRenameHookForTest([] { return false; });
    // Refused, so memory holds 40 while the file still holds 30.
    data->SavePlayerCoin(40);
    engine::SetBeforeRenameHookForTest(CountWrite);
    g_writes = 0;
    // Compared with memory this would be no change. It has to be written all the same, so
    // "unchanged" must be judged against the last content that really landed.
    data->SavePlayerCoin(40);
    EXPECT_EQ(g_writes, 1);
    EXPECT_EQ(Restart()->GetPlayerCoin(), 40);
}

// A disk that takes no more writes (full, or gone read-only): the player is told once, the writes
// are tried again now and then instead of every frame, nothing in memory is dropped, and the
// latest state lands as soon as the disk takes writes again.
namespace {
// Counts the refused tries, for the save and the preferences together, since both files pass
// through the same hook.
int g_refused = 0;
bool RefuseWrite() {
    ++g_refused;
    return false;
}
}  // namespace

TEST_F(SaveFileTest, AFullDiskIsToldRetriedWithABackOffAndLosesNothing) {
    std::vector<std::string> toasts;
    // The callback refers to the local vector, so it is taken off again at the end of the test,
    // before the vector goes.
    Korvane::Utils::ToastCallPoint::Install([&](const std::string& t) { toasts.push_back(t); });
    engine::Preferences::Load();
    GameData* data = Start();
    // A frame with working writes must not show a message, so the ones counted later come from the
    // refusal.
    Frames(1);
    EXPECT_TRUE(toasts.empty());

    engine::SetBeforeRenameHookForTest(RefuseWrite);
    g_refused = 0;
    data->SavePlayerCoin(50);
    data->SaveLevelStatistics(3, 700, 2);
    // Brings in a second file that cannot be written. The player should still get one message for
    // both, not one each.
    engine::Preferences::SetInt("music_on", 0);
    Frames(600);  // ten seconds of frames
    // The lower bound shows that tries go on after the first refusals, and the upper bound of 16
    // in 600 frames leaves room for both files but not for a try in each frame.
    EXPECT_GE(g_refused, 3) << "the writes are tried again";
    EXPECT_LE(g_refused, 16) << "but not at every frame";
    ASSERT_EQ(toasts.size(), 1u) << "the player is told once";
    EXPECT_EQ(toasts[0], "无法保存进度：存储空间已满或无法写入。");
    EXPECT_EQ(data->GetPlayerCoin(), 50) << "nothing in memory is dropped";
    size_t told = 0;
    // Each file has its own wording for the failure, so either phrase counts. A match adds 1 for
    // its line, even if both phrases were in it.
    for (const auto& l : lines) told += l.find("could not be written") != std::string::npos || l.find("could not write") != std::string::npos;
    EXPECT_LE(told, 2u) << "one log line per file, not one per try";
    EXPECT_TRUE(engine::WriteHealth::Failing());

    engine::SetBeforeRenameHookForTest(nullptr);  // room again
    // 4200 frames, or seventy seconds, so that a pause which grew during the failures has time to
    // run out. No save is called here: the retry alone has to bring the state to the file.
    Frames(60 * 70);
    EXPECT_FALSE(engine::WriteHealth::Failing());
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[1], "进度已重新保存。");
    auto saved = nlohmann::json::parse(SavedText());
    EXPECT_EQ(saved["player_coin"], 50);
    EXPECT_EQ(saved["level_statistics"][0]["level_score"], 700);
    // Loads again so that the value comes from the file and not from memory. The fallback -1 would
    // show that the key had never been written.
    engine::Preferences::Load();
    EXPECT_EQ(engine::Preferences::GetInt("music_on", -1), 0);
    Korvane::Utils::ToastCallPoint::Install(nullptr);
}

// Values a save cannot mean (edited by hand, or written by something else) are brought back into
// range with one log line, so the map never ends up locked and no negative balance is shown.
TEST_F(SaveFileTest, ValuesOutOfRangeAreBroughtBackWithOneLogLine) {
    // Swaps the first match of a piece of the first-run text. The piece has to occur there exactly
    // as written, or replace throws.
    auto save = [](const std::string& from, const std::string& to) {
        std::string text = kFirstRun;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The opened level is held between 1 and 100, so -5 becomes 1 and 1000000 becomes 100. Coins
    // and stock stop at 0, and stars at 3. A star of -1 is not a value from the file: it marks
    // cases without a level record to check.
    struct Case {
        const char* what;
        std::string text;
        int coins, opened, rowBreakers, star;
    } cases[] = {
        {"opened level below the map", save("\"opened_level\":1", "\"opened_level\":-5"), 0, 1, 0, -1},
        {"opened level past the map", save("\"opened_level\":1", "\"opened_level\":1000000"), 0, 100, 0, -1},
        {"negative coins", save("\"player_coin\":0", "\"player_coin\":-100"), 0, 1, 0, -1},
        {"negative stock", save("\"row_breaker\":0", "\"row_breaker\":-3"), 0, 1, 0, -1},
        {"seven stars", save("[]", "[{\"level_number\":1,\"level_score\":-9,\"level_star\":7}]"), 0, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine::ResetForTest();
        lines.clear();
        WriteFile(SaveFile(), engine::Nrbf::WriteString(c.text));
        GameData* data = Start();
        EXPECT_EQ(data->GetPlayerCoin(), c.coins);
        EXPECT_EQ(data->GetOpendedLevel(), c.opened);
        EXPECT_EQ(data->GetRowBreaker(), c.rowBreakers);
        if (c.star >= 0) {
            EXPECT_EQ(data->GetLevelStar(1), c.star);
            EXPECT_EQ(data->GetLevelScore(1), 0);
        }
        // The last case has two bad values in one record, 7 stars and a score of -9, and still
        // gives one line: the report is for the load, not for each value.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("out of range"), std::string::npos) << lines[0];
        EXPECT_FALSE(fs::exists(folder.path() / "cookie.dat.unreadable-1")) << "nothing put aside for it";
        // A change to an unrelated value is enough, since a save writes the whole state and takes
        // the corrected values with it.
        data->SaveBeginRainbow(1);
        EXPECT_EQ(Restart()->GetOpendedLevel(), c.opened) << "the corrected value is what is saved";
    }
}

// The save or the preferences as a link the player made: one that leads to a file is written
// through; one that leads nowhere (broken, a loop, a folder) is left exactly as it is, and the
// player is told that progress cannot be saved.
TEST_F(SaveFileTest, LinksAreWrittenThroughOrLeftAloneNeverReplaced) {
    std::vector<std::string> toasts;
    Korvane::Utils::ToastCallPoint::Install([&](const std::string& t) { toasts.push_back(t); });
    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directories(elsewhere);
    // The flag says whether the link leads to a real file. The checks below turn on it: writes
    // land and nothing is said, or writes fail and one message appears.
    struct Case {
        const char* what;
        fs::path to;
        bool saves;
    } cases[] = {
        {"a link to a file", elsewhere / "real", true},
        {"a broken link", elsewhere / "missing", false},
        {"a loop of links", folder.path() / "loop-b", false},
        {"a link to a folder", elsewhere, false},
    };
    // Two links that point at each other, so following either never ends. A link can be made
    // before its target exists, so the first of them may name the second.
    fs::create_symlink(folder.path() / "loop-a", folder.path() / "loop-b");
    fs::create_symlink(folder.path() / "loop-b", folder.path() / "loop-a");
    for (const char* name : {"cookie.dat", "prefs.json"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ": " + c.what);
            engine::Engine::ResetForTest();
            toasts.clear();
            // Removing a link takes away the link and not what it leads to, so the folder used as
            // a target lives through the rounds. The real file is removed by its own path.
            fs::remove(folder.path() / "cookie.dat");
            fs::remove(folder.path() / "prefs.json");
            fs::remove(elsewhere / "real");
            // The target starts with valid content for the file under test, so it is loaded rather
            // than treated as unreadable. In the other cases nothing is created, which keeps the
            // broken link broken.
            if (c.saves) WriteFile(elsewhere / "real", name == std::string("prefs.json") ? "{}" : engine::Nrbf::WriteString(kFirstRun));
            const fs::path link = folder.path() / name;
            fs::create_symlink(c.to, link);
            engine::Preferences::Load();
            GameData* data = Start();
            // Both files are changed in each round, but only one of them is a link. The other is
            // an ordinary file that can be written, so a failure comes from the link.
            data->SavePlayerCoin(70);
            engine::Preferences::SetInt("music_on", 0);
            // The preferences are not saved by a call here, so the frames give that write, and any
            // message to the player, time to happen.
            Frames(2);
            // symlink_status looks at the link itself. Following it would describe the target, and
            // a link replaced by an ordinary file could go unnoticed.
            ASSERT_TRUE(fs::is_symlink(fs::symlink_status(link))) << "the link is still there";
            EXPECT_EQ(fs::read_symlink(link), c.to);
            EXPECT_EQ(engine::WriteHealth::Failing(), !c.saves);
            EXPECT_EQ(toasts.size(), c.saves ? 0u : 1u) << "told that progress cannot be saved";
            if (c.saves) {
                const std::string real = engine::ReadWholeFile(elsewhere / "real").value_or("");
                // The raw bytes can be searched for either file, since the save keeps its JSON
                // text unencoded between the header and the end byte.
                EXPECT_NE(real.find(name == std::string("prefs.json") ? "music_on" : "\"player_coin\":70"), std::string::npos)
                    << "written through to the file";
            }
            // A link that leads nowhere must not be taken for an unreadable save and moved away.
            // Files put aside would lie beside the save, so looking through this one folder is
            // enough.
            for (const auto& e : fs::directory_iterator(folder.path()))
                EXPECT_EQ(e.path().filename().string().find("unreadable"), std::string::npos) << e.path();
        }
    }
    Korvane::Utils::ToastCallPoint::Install(nullptr);
}

// A bot's campaign plays from a scratch folder kept in memory: its progress and preferences carry
// from one level's scene to the next as a player's do, and an unreadable save is put aside there.
TEST_F(SaveFileTest, ABotsScratchFolderInMemoryKeepsProgressAcrossRestarts) {
    const fs::path scratch = folder.path() / "bot";
    std::string error;
    // From here on the save lives under the scratch folder, so SaveFile() and SavedText(), which
    // look in the outer folder, are not used in this test.
    ASSERT_TRUE(engine::Application::SetScratchDataPath(scratch, error)) << error;
    engine::Preferences::Load();
    GameData* data = Start();
    data->SaveLevelStatistics(1, 900, 2);
    data->SavePlayerCoin(35);
    engine::Preferences::SetInt("music_on", 0);
    // No frame runs before the restart, so the preferences have to be written by an explicit call.
    engine::Preferences::Save();
    data = Restart();
    engine::Preferences::Load();
    EXPECT_EQ(data->GetPlayerCoin(), 35);
    EXPECT_EQ(data->GetLevelStar(1), 2);
    EXPECT_EQ(engine::Preferences::GetInt("music_on", 1), 0);
    // std::filesystem asks the disk, while the engine's own file functions also see the files kept
    // in memory. That difference is what the check uses.
    EXPECT_FALSE(fs::exists(scratch / "cookie.dat")) << "nothing was written to the disk";

    // Has to go through the engine's writer: WriteFile would put the bytes on the disk, not in the
    // memory folder that GameData reads.
    ASSERT_TRUE(engine::WriteFileAtomic(scratch / "cookie.dat", "not a save", error));
    data = Restart();
    EXPECT_EQ(data->GetPlayerCoin(), 0) << "started from the starting values";
    EXPECT_EQ(engine::ReadWholeFile(scratch / "cookie.dat.unreadable-1").value_or(""), "not a save");
    std::string text;
    ASSERT_TRUE(engine::Nrbf::ReadString(engine::ReadWholeFile(scratch / "cookie.dat").value_or(""), text, error)) << error;
    EXPECT_EQ(text, kFirstRun);
}

// The save's text is written by hand: whatever keys a record came with (another version's, odd
// characters included) are written back as the JSON library writes them.
TEST_F(SaveFileTest, RecordsWithOddKeysAreWrittenBackAsTheJsonLibraryWritesThem) {
    // Each case adds one key that GameData has no use for, chosen so that the written text needs
    // quotes, backslashes or control characters escaped, or else must leave letters, a slash or an
    // empty name as the library does.
    const struct {
        const char* what;
        std::string extraKey;
    } cases[] = {
        {"a plain name", "best_time"},
        {"a quote and a backslash", "say \"hi\" \\ there"},
        {"control characters", std::string("tab\there\nline\x01\x1f")},
        {"Chinese letters", "最佳时间"},
        {"a slash and an empty name", "a/b"},
        {"nothing", ""},
    };
    for (const auto& c : cases) {
        // The ordered type keeps keys in the order they were put in, so its dump can serve as the
        // exact expected text. The plain type would sort them.
        nlohmann::ordered_json root = nlohmann::ordered_json::parse(kFirstRun);
        root["player_coin"] = 42;
        // The extra key goes second in its record, so its place has to be kept as well as its
        // spelling. The other record lacks it, which shows that records need not share the same
        // keys.
        root["level_statistics"] = nlohmann::ordered_json::array(
            {{{"level_number", 3}, {c.extraKey, 7}, {"level_score", 900}, {"level_star", 2}},
             {{"level_number", 5}, {"level_score", 100}, {"level_star", 1}}});
        WriteFile(SaveFile(), engine::Nrbf::WriteString(root.dump()));
        // Restart and not Start, because the GameData of the case before is still alive and a
        // second one would be dropped as a copy.
        GameData* data = Restart();
        EXPECT_EQ(data->GetLevelStar(3), 2) << c.what;
        // Checks the text made from the loaded state before any save. The value 43 below then
        // forces a real write, so the same text is checked again from the file.
        EXPECT_EQ(data->PrepareGameData(), root.dump()) << c.what;
        data->SavePlayerCoin(43);
        root["player_coin"] = 43;
        EXPECT_EQ(SavedText(), root.dump()) << c.what;
    }
}
