// One game per data folder, and writes that never share a temporary file: a second copy of the
// game is refused while the first runs (and allowed once it is gone, however it went), and two
// writers of one file each leave it whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "DataFolder.h"
#include "engine/Files.h"

namespace fs = std::filesystem;

namespace {
// Runs `body` in a child process and returns its exit code (or 128 + signal).
template <class Body>
int InChild(Body body) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// 0 when the child could take the folder, 1 when it was refused as in use, 2 for any other refusal.
// The child first lets go of the folder it inherited, so it asks as a copy of its own would.
int TakeInChild(const fs::path& folder) {
    return InChild([&] {
        std::string error;
        const fs::path own = fs::temp_directory_path() / ("bakeshop-child-" + std::to_string(::getpid()));
        if (!engine::Application::SetPersistentDataPath(own, error)) return 2;
        fs::remove_all(own);
        if (engine::Application::SetPersistentDataPath(folder, error)) return 0;
        return error.find("in use by another copy") != std::string::npos ? 1 : 2;
    });
}
}  // namespace

TEST(SaveFolder, OnlyOneCopyOfTheGamePlaysFromAFolderAtATime) {
    DataFolder folder;  // this process holds it
    EXPECT_EQ(TakeInChild(folder.path()), 1) << "a second copy is refused while the first runs";

    std::string error;
    const fs::path other = folder.path() / "elsewhere";
    ASSERT_TRUE(engine::Application::SetPersistentDataPath(other, error)) << error;
    EXPECT_EQ(TakeInChild(folder.path()), 0) << "a folder left for another is free again";
    EXPECT_EQ(TakeInChild(other), 1);

    // A copy killed while it holds the folder leaves it free: the kernel drops the lock.
    const fs::path killed = folder.path() / "killed";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    if (holder == 0) {
        std::string e;
        const bool took = engine::Application::SetPersistentDataPath(killed, e);
        char c = took ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char took = 0;
    ASSERT_EQ(::read(ready[0], &took, 1), 1);
    EXPECT_EQ(took, 'y');
    EXPECT_EQ(TakeInChild(killed), 1) << "held by the living copy";
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(TakeInChild(killed), 0) << "free once the copy was killed";
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(SaveFolder, WritersNeverShareATemporaryFileAndLeftoversBlockNothing) {
    DataFolder outer;
    // Leftovers of older runs: a folder with the old temporary name, an unfinished temporary file.
    const fs::path inner = outer.path() / "save";
    fs::create_directories(inner / "cookie.dat.tmp");
    std::ofstream(inner / "prefs.json.tmp-AbCdEf") << "half";
    std::string error;
    ASSERT_TRUE(engine::Application::SetPersistentDataPath(inner, error)) << error;
    EXPECT_FALSE(fs::exists(inner / "prefs.json.tmp-AbCdEf")) << "the unfinished write of a dead run is removed";
    const fs::path file = inner / "cookie.dat";
    ASSERT_TRUE(engine::WriteFileAtomic(file, "first", error)) << error;
    EXPECT_EQ(engine::ReadWholeFile(file).value_or(""), "first");

    // Two processes writing the same file over and over: every read sees one whole version.
    const std::string a(4096, 'a'), b(8192, 'b');
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        if (writers[w] == 0) {
            int failed = 0;
            for (int k = 0; k < 300; ++k) failed += !engine::WriteFileAtomic(file, w ? b : a);
            ::_exit(failed ? 1 : 0);
        }
    }
    int torn = 0;
    for (int k = 0; k < 300; ++k) {
        const std::string seen = engine::ReadWholeFile(file).value_or("<missing>");
        torn += seen != a && seen != b && seen != "first";
    }
    for (pid_t w : writers) {
        int status = 0;
        ::waitpid(w, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write of a writer succeeded";
    }
    EXPECT_EQ(torn, 0) << "reads that saw an empty or torn file";
    const std::string last = engine::ReadWholeFile(file).value_or("");
    EXPECT_TRUE(last == a || last == b);
    for (const auto& e : fs::directory_iterator(inner))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "left behind: " << e.path();
}

// A bot's scratch folder keeps the files written through its path in memory; everything else, and
// every file of a player's folder, stays on the disk.
TEST(SaveFolder, AScratchFolderKeepsItsFilesInMemoryAndAPlayersFolderOnTheDisk) {
    DataFolder outer;
    const fs::path scratch = outer.path() / "scratch";
    std::string error;
    ASSERT_TRUE(engine::Application::SetScratchDataPath(scratch, error)) << error;
    const fs::path save = scratch / "cookie.dat";
    auto onDisk = [&](const fs::path& folder) {
        std::string names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename() != ".lock") names += e.path().filename().string() + " ";
        return names;
    };
    const engine::FileKind small{"test file", 8};

    EXPECT_FALSE(engine::FileExists(save));
    EXPECT_FALSE(engine::ReadFileOfKind(save, small, error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
    ASSERT_TRUE(engine::WriteFileAtomic(save, "first", error)) << error;
    ASSERT_TRUE(engine::WriteFileAtomic(save, "second", error)) << error;
    EXPECT_TRUE(engine::FileExists(save));
    EXPECT_FALSE(engine::IsLinkToNoFile(save));
    EXPECT_EQ(engine::ReadFileOfKind(save, small, error).value_or("<none>"), "second") << "the whole file replaced";
    EXPECT_EQ(engine::ReadWholeFile(scratch.string() + "//cookie.dat").value_or("<none>"), "second")
        << "the same file however the folder's path is joined";
    EXPECT_EQ(onDisk(scratch), "") << "nothing of the scratch folder's files reached the disk";

    ASSERT_TRUE(engine::WriteFileAtomic(save, "too long for it", error));
    EXPECT_FALSE(engine::ReadFileOfKind(save, small, error)) << "the kind's limit holds in memory too";
    EXPECT_NE(error.find("larger than the 8 bytes limit"), std::string::npos) << error;

    // An unreadable file is put aside under the first free name, never over an earlier one.
    EXPECT_EQ(engine::PutAside(save).value_or("").filename(), "cookie.dat.unreadable-1");
    ASSERT_TRUE(engine::WriteFileAtomic(save, "third", error));
    EXPECT_EQ(engine::PutAside(save).value_or("").filename(), "cookie.dat.unreadable-2");
    EXPECT_FALSE(engine::FileExists(save));
    EXPECT_EQ(engine::ReadWholeFile(scratch / "cookie.dat.unreadable-1").value_or(""), "too long for it");
    EXPECT_FALSE(engine::PutAside(save)) << "nothing there to put aside";

    // A file in a folder inside the scratch folder is the disk's.
    fs::create_directories(scratch / "inner");
    ASSERT_TRUE(engine::WriteFileAtomic(scratch / "inner" / "note", "kept", error)) << error;
    EXPECT_EQ(onDisk(scratch), "inner ");

    // Taking the same folder again keeps its files; clearing it empties memory and disk alike.
    ASSERT_TRUE(engine::Application::SetScratchDataPath(scratch.string() + "/", error)) << error;
    EXPECT_TRUE(engine::FileExists(scratch / "cookie.dat.unreadable-2"));
    engine::Application::ClearDataFolder();
    EXPECT_FALSE(engine::FileExists(scratch / "cookie.dat.unreadable-2"));
    EXPECT_EQ(onDisk(scratch), "");

    // A player's folder taken afterwards is written to the disk, and the scratch files are gone.
    ASSERT_TRUE(engine::WriteFileAtomic(save, "bot", error));
    const fs::path player = outer.path() / "player";
    ASSERT_TRUE(engine::Application::SetPersistentDataPath(player, error)) << error;
    ASSERT_TRUE(engine::WriteFileAtomic(player / "cookie.dat", "progress", error)) << error;
    EXPECT_EQ(onDisk(player), "cookie.dat ");
    EXPECT_FALSE(engine::FileExists(save)) << "a scratch folder let go of keeps nothing";
}
