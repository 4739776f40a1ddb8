// Input from outside that could hang the program or eat its memory: devices, pipes, folders and
// oversized files where a level, recording, save or preference file should be; recordings that
// cannot come from a game; and command lines that would never end or fail without saying so.
// Each is refused quickly, with a reason that names the limit it broke.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Recording.h"
#include "engine/Files.h"
#include "match3/LevelLoader.h"
#include "progress/GameData.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own per test, for fixtures and as the temporary folder of the program.
class Scratch {
public:
    // The folder name joins the process id and the test name, so tests running at the same time
    // don't share one. A folder left under that name by an earlier process is removed first.
    // current_test_info() is null outside a running test, so a Scratch has to be made inside a
    // test body.
    Scratch() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() / ("bakeshop-hostile-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~Scratch() {
        // The error_code overload reports failure without throwing. A destructor is noexcept by
        // default, so an exception here would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path Write(const std::string& name, const std::string& text) const {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before the path is handed out. An existing file of that name is
        // overwritten, but a missing parent folder is not created.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return path_ / name;
    }
    // A file that claims `bytes` without taking the room.
    fs::path Sparse(const std::string& name, uintmax_t bytes) const {
        // resize_file needs a file that already exists, so an empty one is made first. Growing it
        // then adds a range that reads as zeros, and file systems with sparse file support store
        // no blocks for it.
        Write(name, "");
        fs::resize_file(path_ / name, bytes);
        return path_ / name;
    }
    // Opening a pipe for reading normally blocks until something opens it for writing. A reader
    // that opens first and checks the file type afterwards would hang here. mkfifo does not
    // replace an existing file, so callers give each pipe its own name.
    fs::path Fifo(const std::string& name) const {
        ::mkfifo((path_ / name).c_str(), 0600);
        return path_ / name;
    }
    const fs::path& path() const { return path_; }

private:
    // Owned by this object: the destructor deletes the folder, so paths returned by the helpers
    // are usable only while the Scratch lives.
    fs::path path_;
};

std::string Fixture(const std::string& name) { return std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/" + name; }

}  // namespace

TEST(HostileInput, FilesThatAreNotFilesOrTooLargeAreRefusedForEveryKind) {
    Scratch scratch;
    const engine::FileKind kinds[] = {kLevelFile, kRecordingFile, kSaveFile,
                                      engine::kPreferenceFile};
    // The table is rebuilt for each kind because its file names and the expected limit text depend
    // on kind.name and kind.limit.
    for (const engine::FileKind& kind : kinds) {
        struct Case {
            const char* what;
            fs::path path;
            std::string reported;
        } cases[] = {
            {"an endless device of zeros", "/dev/zero", "is not a regular file"},
            {"an endless device of noise", "/dev/urandom", "is not a regular file"},
            {"a pipe nobody writes to", scratch.Fifo(std::string("pipe-") + kind.name), "is not a regular file"},
            {"a folder", scratch.path(), "is not a regular file"},
            {"one byte over the limit", scratch.Sparse(std::string("big-") + kind.name, kind.limit + 1),
             std::string("is larger than the ") + engine::SizeText(kind.limit) + " limit for a " + kind.name},
            {"a 200 MB file", scratch.Sparse(std::string("huge-") + kind.name, 200u << 20), "is larger than the"},
            {"a file that is not there", scratch.path() / "missing", "cannot be opened"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
            std::string error;
            EXPECT_FALSE(engine::ReadFileOfKind(c.path, kind, error));
            EXPECT_NE(error.find(c.reported), std::string::npos) << error;
            // The message must name the kind of file as well as the reason, whichever way the file
            // was refused.
            EXPECT_NE(error.find(kind.name), std::string::npos) << error;
        }
        // A file right at the limit is read whole.
        std::string error;
        // The limit is inclusive. For a level file of 1 MiB, 1,048,576 bytes are read and
        // 1,048,577 are refused by the case above.
        auto atLimit = engine::ReadFileOfKind(scratch.Sparse(std::string("full-") + kind.name, kind.limit), kind, error);
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_TRUE(atLimit) << error;
        EXPECT_EQ(atLimit->size(), kind.limit);
    }
    // 64u << 20 is 67,108,864 bytes, which is 64 times 1,048,576.
    EXPECT_EQ(engine::SizeText(64u << 20), "64 MiB");
}

TEST(HostileInput, RecordingsThatCannotComeFromAGameAreRefused) {
    Scratch scratch;
    // The level file named here is never created by the test: Load is expected to accept or refuse
    // the recording by its own lines.
    const std::string header = R"({"level":0,"levelFile":"x.json","recording":1,"seed":8})";
    const std::string turn = R"({"frame":5,"hash":"d258daa36e4ee04e","turn":1})";
    // Most cases add one bad line after a valid header and turn, so the refusal can be put down to
    // that line. 10^18 still fits a signed 64-bit integer and 1e300 is a finite double, so neither
    // is caught by overflow or a test for infinity; it takes a range check.
    struct Case {
        const char* what;
        std::string text;
        const char* reported;
    } cases[] = {
        {"a header and nothing to check", header + "\n", "a replay would check nothing"},
        {"no header", turn + "\n", "no header line"},
        {"a touch at frame 10^18", header + "\n" + turn + "\n" + R"({"frame":1000000000000000000,"touch":"down","x":1,"y":1})",
         "past the last frame a game can reach"},
        {"a touch at x = 1e300", header + "\n" + turn + "\n" + R"({"frame":6,"touch":"down","x":1e300,"y":1})",
         "lies beyond any screen"},
        {"a touch at y = -1e300", header + "\n" + turn + "\n" + R"({"frame":6,"touch":"down","x":1,"y":-1e300})",
         "lies beyond any screen"},
        {"touches that go back in time",
         header + "\n" + turn + "\n" + R"({"frame":9,"touch":"down","x":1,"y":1})" + "\n" +
             R"({"frame":8,"touch":"up","x":1,"y":1})",
         "comes before the touch above it"},
        {"a turn end at frame 10^18", header + "\n" + R"({"frame":1000000000000000000,"hash":"0","turn":1})",
         "past the last frame a game can reach"},
        {"a line that is not JSON", header + "\n" + turn + "\n{frame", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Recording for each case, so nothing read from the previous file can affect the
        // result.
        Recording recording;
        std::string error;
        EXPECT_FALSE(recording.Load(scratch.Write("r.rec", c.text).string(), error));
        EXPECT_NE(error.find(c.reported), std::string::npos) << error;
    }
    // The control: the same header and turn load without the extra lines, which shows that the
    // refusals above don't come from the shared text.
    Recording good;
    std::string error;
    EXPECT_TRUE(good.Load(scratch.Write("good.rec", header + "\n" + turn + "\n").string(), error)) << error;
}

// The program itself: every one of these ends at once with a failure and its reason, and leaves no
// scratch folder behind in its temporary folder.
TEST(HostileInput, TheProgramRefusesWhatWouldNeverEndAndSaysWhy) {
    Scratch scratch;
    // Given to the program as TMPDIR. It is kept apart from the fixtures and stderr.txt, so
    // whatever appears in it was put there by the program.
    const fs::path temp = scratch.path() / "tmp";
    fs::create_directories(temp);
    const std::string levelZeroMoves = [&] {
        std::ifstream in(Fixture("board/full_9x9.json"));
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        // Swaps the first "30", quotes included (4 characters), for "0", giving a level with no
        // moves. If the fixture loses that text, find returns npos and replace throws, so the test
        // fails instead of running an unchanged level.
        s.replace(s.find("\"30\""), 4, "\"0\"");
        return scratch.Write("zero_moves.json", s).string();
    }();
    const std::string levelOneColour = [&] {
        std::ifstream in(Fixture("board/full_9x9.json"));
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        // Six flags, one per cookie colour: five are on in the fixture, and only the third stays
        // on here.
        s.replace(s.find("1,1,1,1,1,0"), 11, "0,0,1,0,0,0");
        return scratch.Write("one_colour.json", s).string();
    }();
    // A recording of one turn under `header`.
    auto oneTurnRecording = [&](const std::string& name, const std::string& header) {
        // The turn line is needed even though these recordings are meant to fail: without it they
        // would be refused for having nothing to check, before or instead of the reason under
        // test.
        return scratch.Write(name, header + "\n" + R"({"frame":5,"hash":"0","turn":1})" "\n").string();
    };
    // The recording itself is well formed; the device is the level it points to. That is why its
    // case expects exit code 1, while a recording that is refused itself gives 2.
    const std::string deviceRecording =
        oneTurnRecording("device.rec", R"({"level":0,"levelFile":"/dev/zero","recording":1,"seed":1})");
    const std::string headerOnly =
        scratch.Write("header.rec", R"({"level":0,"levelFile":"","recording":1,"seed":1})" "\n").string();
    const std::string fifo = scratch.Fifo("level.fifo").string();
    // Starts with a space because the cases append it straight to a path. Autoplay makes the
    // moves, so no run waits for a player.
    const std::string bot = " --headless --autoplay greedy --seed 1";
    // Level folders for --levels, each with a level 1 that can never be played or read.
    auto levels = [&](const std::string& name, const std::string& from, const std::string& to) {
        std::ifstream in(Fixture("board/full_9x9.json"));
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        // Only the first match is replaced. The result is the folder, which suits --levels; cases
        // using --level-file add "/1.json" themselves.
        s.replace(s.find(from), from.size(), to);
        // Must come before Write, which cannot create the folder for the file.
        fs::create_directories(scratch.path() / name);
        scratch.Write(name + "/1.json", s);
        return (scratch.path() / name).string();
    };
    const std::string negative = levels("negative", "\"2,20,1\"", "\"2,-20,1\"");
    const std::string unknownTarget = levels("unknown-target", "\"3,5\"", "\"99,5\"");
    const std::string unknownPicture = levels("unknown-picture", "pieces/random_item.png", "pieces/randum_item.png");
    // Makes a level folder whose 1.json is not an ordinary level. The callback gets a path that
    // does not exist yet and decides what to create there.
    auto odd = [&](const std::string& name, const std::function<void(const fs::path&)>& make) {
        fs::create_directories(scratch.path() / name);
        make(scratch.path() / name / "1.json");
        return (scratch.path() / name).string();
    };
    const std::string pipeLevel = odd("pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); });
    const std::string folderLevel = odd("folder", [](const fs::path& p) { fs::create_directories(p); });
    // A link that points to itself can never be resolved, so the expected message is "cannot be
    // opened" and not the one about regular files.
    const std::string loopLevel = odd("loop", [](const fs::path& p) { fs::create_symlink(p, p); });
    const std::string hugeLevel = odd("huge", [](const fs::path& p) {
        std::ofstream(p) << "";
        fs::resize_file(p, 200u << 20);
    });
    // `code` is the expected exit status and `said` a part of standard error. In this table, bad
    // arguments and refused recordings end with 2, a level that cannot be used with 1, and the
    // same kind of level under --campaign with 7.
    struct Case {
        const char* what;
        std::string args;
        int code;
        std::string said;
    } cases[] = {
        {"a level file of endless zeros", "--level-file /dev/zero" + bot, 1, "is not a regular file"},
        {"a level file of endless noise", "--level-file /dev/urandom" + bot, 1, "is not a regular file"},
        {"a level file that is a pipe without a writer", "--level-file " + fifo + bot, 1, "is not a regular file"},
        {"a level file on standard input", "--level-file /dev/stdin" + bot + " </dev/zero", 1, "is not a regular file"},
        {"a level without a move", "--level-file " + levelZeroMoves + bot, 1, "properties.moves: must be at least 1"},
        {"a level with one colour", "--level-file " + levelOneColour + bot, 1, "only one cookie colour"},
        {"a replay of endless zeros", "--headless --replay /dev/zero", 2, "is not a regular file"},
        {"a replay whose level is a device", "--headless --replay " + deviceRecording, 1, "is not a regular file"},
        {"a replay that checks nothing", "--headless --replay " + headerOnly, 2, "would check nothing"},
        {"a target of -20 from a file", "--level-file " + negative + "/1.json" + bot, 1, "target 1 asks for -20"},
        {"a target of -20 from --levels", "--levels " + negative + " --level 1" + bot, 1, "target 1 asks for -20"},
        {"a target of -20 on the map", "--levels " + negative + " --campaign 1" + bot, 7, "target 1 asks for -20"},
        {"an unknown target type from a file", "--level-file " + unknownTarget + "/1.json" + bot, 1,
         "properties.target_2: the target type 99 is not one the game knows"},
        {"an unknown target type on the map", "--levels " + unknownTarget + " --campaign 1" + bot, 7,
         "the target type 99 is not one the game knows"},
        {"an unknown picture from a file", "--level-file " + unknownPicture + "/1.json" + bot, 1,
         "tilesets[0].tiles.8.image: the picture \"randum_item\""},
        {"an unknown picture from --levels", "--levels " + unknownPicture + " --level 1" + bot, 1, "\"randum_item\""},
        {"a level in --levels that is a pipe", "--levels " + pipeLevel + " --level 1" + bot, 1, "is not a regular file"},
        {"a level in --levels that is a folder", "--levels " + folderLevel + " --level 1" + bot, 1, "is not a regular file"},
        {"a level in --levels that is a loop of links", "--levels " + loopLevel + " --campaign 1" + bot, 7, "cannot be opened"},
        {"a 200 MB level in --levels, on the map", "--levels " + hugeLevel + " --campaign 1" + bot, 7,
         "is larger than the 1 MiB limit for a level file"},
        {"a recording of level -6", "--headless --replay " +
             oneTurnRecording("minus.rec", R"({"level":-6,"levelFile":"","recording":1,"seed":1})"),
         2, "\"level\" -6 is not a level number"},
        {"a recording of level 1e308", "--headless --replay " +
             oneTurnRecording("huge.rec", R"({"level":1e308,"levelFile":"","recording":1,"seed":1})"),
         2, "\"level\" 1e+308 is not a level number"},
        {"a recording of other rules", "--headless --replay " +
             oneTurnRecording("rules.rec", R"({"level":999,"levelFile":"","recording":1,"rules":1,"seed":1})"),
         2, "recorded with rules 1, this build plays rules 2"},
        {"a recording of format 99", "--headless --replay " +
             oneTurnRecording("v99.rec", R"({"level":999,"levelFile":"","recording":99,"seed":1})"),
         2, "this build reads format 1"},
        {"--record into a pipe nobody reads", "--level-file " + Fixture("board/full_9x9.json") + bot + " --record " +
             scratch.Fifo("record.fifo").string(), 2, "it is not a regular file"},
        {"a level that does not exist", "--level 101" + bot, 1, "level 101 cannot be loaded: no file for \"Levels/101\""},
        {"--seconds nan", "--headless --seconds nan", 2, "--seconds needs a number of seconds from 0 to"},
        {"--seconds inf", "--headless --seconds inf", 2, "--seconds needs"},
        {"--seconds 1e308", "--headless --seconds 1e308", 2, "--seconds needs"},
        {"--record into a missing folder",
         "--level-file " + Fixture("board/full_9x9.json") + bot + " --record " + (scratch.path() / "no/such/r.rec").string(), 2,
         "does not exist"},
        {"--record onto a folder", "--level-file " + Fixture("board/full_9x9.json") + bot + " --record " + scratch.path().string(),
         2, "it is a folder"},
    };
    // Copied into a vector because one more case is added only on machines that have the device.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // /dev/full stands for a full disk only where it is the special device (in some containers it
    // is a plain file).
    if (fs::is_character_file("/dev/full"))
        all.push_back({"--record onto a full disk", "--level-file " + Fixture("board/full_9x9.json") + bot + " --record /dev/full",
                       1, "the recording /dev/full could not be written"});
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        const fs::path said = scratch.path() / "stderr.txt";
        // The shell splits args unquoted, which lets one case redirect standard input from
        // /dev/zero, but also means paths in args must not contain spaces. `timeout` stops a run
        // after 30 seconds and then exits with 124 itself.
        const std::string cmd = "TMPDIR='" + temp.string() + "' timeout 30 " + BAKESHOP_BINARY + " " + c.args +
                                " >/dev/null 2>'" + said.string() + "'";
        const int rc = std::system(cmd.c_str());
        // WEXITSTATUS has a meaning only when WIFEXITED holds, so the test stops here otherwise.
        ASSERT_TRUE(WIFEXITED(rc));
        // The next check would fail on 124 too; this one tells a hang from a merely wrong code.
        EXPECT_NE(WEXITSTATUS(rc), 124) << "still running after 30 s";
        EXPECT_EQ(WEXITSTATUS(rc), c.code);
        std::ifstream in(said);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(c.said), std::string::npos) << text.str();
        // The folder is not emptied between cases, so something left by one case is reported again
        // by those after it. The first report is the one to follow.
        for (const auto& e : fs::directory_iterator(temp)) ADD_FAILURE() << "left behind: " << e.path();
    }
}

// A run killed outright cannot clean up after itself; the next run removes what it left.
TEST(HostileInput, ScratchFoldersOfRunsThatWereKilledAreRemovedByTheNextRun) {
    Scratch scratch;
    const fs::path temp = scratch.path() / "tmp";
    fs::create_directories(temp);
    // Yields a process id that belonged to a real process and is now free. The child leaves
    // through _exit, which skips exit handlers and does not flush output buffers copied from the
    // parent. The parent must wait for it, since an unreaped child still counts as an existing
    // process.
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // Both folders have the same form of name and differ only in the process id, so the id alone
    // decides which is removed.
    const fs::path abandoned = temp / ("bakeshop-bot-" + std::to_string(gone) + "-AbCdEf");
    const fs::path running = temp / ("bakeshop-bot-" + std::to_string(::getpid()) + "-AbCdEf");
    // The inner folder makes the abandoned one non-empty, so removing it has to be recursive.
    fs::create_directories(abandoned / "inside");
    fs::create_directories(running);
    // An ordinary game that should finish with code 0, since the cleanup must happen as part of a
    // normal run. This test's process stays alive while system() waits, which keeps the second
    // folder's owner running.
    const std::string cmd = "TMPDIR='" + temp.string() + "' timeout 60 " + BAKESHOP_BINARY + " --headless --level-file " +
                            Fixture("board/full_9x9.json") + " --autoplay greedy --seed 2 >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0);
    EXPECT_FALSE(fs::exists(abandoned)) << "the folder of a run that is gone";
    EXPECT_TRUE(fs::exists(running)) << "the folder of a run that still runs (this test) stays";
}
