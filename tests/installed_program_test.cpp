// What an installed program needs wherever it runs: to find itself without /proc, to say where it
// looked for its data, and to write its log in one language with the trace lines kept back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/DataLocation.h"
#include "engine/Localization.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {
// The tests cover three separate concerns: path lookup, the text about missing data, and the
// language and routing of messages. The two path tests each build a ScratchBin, a real directory
// tree in which only b and c hold an executable bakeshop, and compare the lookup's answers with
// paths inside it. The other two need no files of their own but change process-wide state, so the
// log test removes its sink and turns verbosity off again.
struct ScratchBin {
    // The process id keeps test programs running side by side apart. Within one process the path
    // is the same each time, so only one ScratchBin may exist at once.
    fs::path root = fs::temp_directory_path() / ("bakeshop-path-" + std::to_string(::getpid()));
    ScratchBin() {
        // A tree left by an interrupted run could hold c/Prefabs, which would change the
        // missing-data answer.
        fs::remove_all(root);
        for (const char* dir : {"a", "b", "c"}) fs::create_directories(root / dir);
        Touch("b/bakeshop", 0755);
        Touch("c/bakeshop", 0755);
        Touch("a/bakeshop", 0644);          // not executable: passed over
        fs::create_directories(root / "a" / "game");  // a folder of that name: passed over
    }
    ~ScratchBin() { fs::remove_all(root); }
    void Touch(const char* name, mode_t mode) {
        // The temporary stream closes at the end of this statement. The mode is set afterwards
        // because a newly created file gets no execute bits.
        std::ofstream(root / name) << "#!/bin/sh\n";
        ::chmod((root / name).c_str(), mode);
    }
    // Joins the directories in the PATH format: {"a", "b"} gives "<root>/a:<root>/b", and the
    // separator is left out before the first.
    std::string Dirs(std::initializer_list<const char*> names) const {
        std::string out;
        for (const char* n : names) out += (out.empty() ? "" : ":") + (root / n).string();
        return out;
    }
};
}  // namespace

TEST(InstalledProgram, FindsItselfOnThePathAsTheShellDid) {
    ScratchBin bin;
    // Case keeps only a pointer for argv0, so this string has to outlive the table.
    const std::string byPath = (bin.root / "c/bakeshop").string();
    struct Case {
        const char* argv0;
        std::string path;
        fs::path expected;
    } cases[] = {
        {"bakeshop", bin.Dirs({"a", "b", "c"}), bin.root / "b/bakeshop"},  // first executable one
        {"bakeshop", bin.Dirs({"c", "b"}), bin.root / "c/bakeshop"},
        {"bakeshop", bin.Dirs({"a"}), {}},                                 // nowhere to be run from
        {"game", bin.Dirs({"a", "b"}), {}},                                // a folder is no program
        {"bakeshop", "", {}},
        {byPath.c_str(), bin.Dirs({"b"}), bin.root / "c/bakeshop"},  // a path wins
        {"", bin.Dirs({"b"}), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataLocation::ExecutableFromArgument(c.argv0, c.path.c_str()), c.expected)
            << c.argv0 << " on " << c.path;
}

TEST(InstalledProgram, SaysWhereItLookedForItsData) {
    ScratchBin bin;
    const fs::path exe = bin.root / "b/bakeshop";
    const std::string reason = DataLocation::MissingDataReason(exe, {bin.root / "a", bin.root / "c"});
    EXPECT_NE(reason.find((bin.root / "a").string()), std::string::npos) << reason;
    EXPECT_NE(reason.find((bin.root / "c").string()), std::string::npos) << reason;
    EXPECT_NE(reason.find(exe.string()), std::string::npos) << reason;
    EXPECT_NE(reason.find("BAKESHOP_ASSETS"), std::string::npos) << reason;
    // An empty executable path means the program was not found, and the reason then says so.
    EXPECT_NE(DataLocation::MissingDataReason({}, {bin.root / "a"}).find("not found on PATH"), std::string::npos);

    // One candidate with a Prefabs folder is enough: a still has none, yet the reason becomes
    // empty.
    fs::create_directories(bin.root / "c" / "Prefabs");
    EXPECT_EQ(DataLocation::MissingDataReason(exe, {bin.root / "a", bin.root / "c"}), "");
}

TEST(InstalledProgram, SystemErrorsAreLoggedInEnglishWhateverTheLanguage) {
    engine::Localization::Init("bakeshop", BAKESHOP_LOCALE_DIR, "zh");
    // The C library can translate these texts by the message locale, so an exact comparison shows
    // that choosing Chinese left them alone.
    EXPECT_EQ(std::error_code(ENOENT, std::generic_category()).message(), "No such file or directory");
    std::error_code ec;
    (void)fs::file_size("/nonexistent/bakeshop", ec);
    EXPECT_EQ(ec.message(), "No such file or directory");
    engine::Localization::SetLanguage("zh");
}

TEST(InstalledProgram, TraceLinesReachASinkAlwaysAndStderrOnlyWhenVerbose) {
    std::vector<std::string> lines;
    engine::Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    engine::Log::Trace("HandleInitSuccess");
    engine::Log::Info("a warning");
    // The sink refers to the local lines, so it must go before they do.
    engine::Log::SetSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"HandleInitSuccess", "a warning"}));

    // Verbosity is set before the capture and cleared after the two messages, so neither call
    // affects the next.
    auto stderrOf = [](bool verbose) {
        engine::Log::SetVerbose(verbose);
        ::testing::internal::CaptureStderr();
        engine::Log::Trace("HandleInitSuccess");
        engine::Log::Info("a warning");
        engine::Log::SetVerbose(false);
        return ::testing::internal::GetCapturedStderr();
    };
    EXPECT_EQ(stderrOf(false), "a warning\n");
    EXPECT_EQ(stderrOf(true), "HandleInitSuccess\na warning\n");
}
