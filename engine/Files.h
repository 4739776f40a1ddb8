#pragma once
// The persistent data folder and atomic file writes.
#include <filesystem>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

namespace Application {
// Creates the folder if needed, takes its lock for the rest of the run (one copy of the game per
// data folder; a second is refused, and `error` says the folder is in use) and checks that it can
// be written. On failure returns false and sets `error` to one line saying why.
bool SetPersistentDataPath(const std::filesystem::path& folder, std::string& error);
// A throw-away folder (bots, replays, benchmarks): the folder is made and locked as above, but the
// files written into it through its path are kept in memory, since nothing outside the process
// reads them and the folder goes with the run. A write there still replaces the whole file at once.
bool SetScratchDataPath(const std::filesystem::path& folder, std::string& error);
const std::string& persistentDataPath();
// Lets go of the data folder and its lock (a tool that prepared a save for another program).
void LeaveDataFolder();
// Empties the data folder, the files of a scratch folder in memory too (a bot's fresh save).
void ClearDataFolder();
// The platform's per-user data folder for the game ($XDG_DATA_HOME/bakeshop or ~/.local/share/bakeshop).
std::filesystem::path DefaultDataPath();
}  // namespace Application

// Writes a whole file so that a crash at any moment leaves either the old or the new contents:
// a temporary file beside it is written, flushed to disk and renamed over the target. A file of a
// scratch data folder is replaced in memory.
bool WriteFileAtomic(const std::filesystem::path& file, const std::string& bytes);
// The same, saying in `error` which step failed and why ("cannot write <file>: No space left on device").
bool WriteFileAtomic(const std::filesystem::path& file, const std::string& bytes, std::string& error);
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
// Which file is at a path, its size and when it last changed. A read-only asset read again only when
// its stamp moves; a stamp is trusted only for a file that had been still for a moment when it was
// read, since a change within the file system's clock tick can leave the times as they were.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0, changed = 0;  // nanoseconds of the wall clock
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file a path leads to (through links), or nothing when there is none.
std::optional<FileStamp> StampOf(const std::filesystem::path& file);
// Whether contents read at `readAt` (nanoseconds of the wall clock) under `stamp` are still the
// file's when it shows `now`.
bool StillTheSame(const FileStamp& stamp, int64_t readAt, const FileStamp& now);
int64_t WallClockNanoseconds();
// Whether anything is at the path (a link that leads nowhere too), a scratch folder's files included.
bool FileExists(const std::filesystem::path& file);

// What a file read from outside may be at most. Each caller names its own kind with a limit that
// fits it with plenty of room (a level file, a recording); the engine's own are below.
struct FileKind {
    const char* name;  // "level file", "recording", ...
    size_t limit;      // bytes
};
inline constexpr FileKind kPreferenceFile{"preference file", size_t{1} << 20};
// Templates, pictures and other assets the resources read for themselves.
inline constexpr FileKind kAssetFile{"asset", size_t{16} << 20};
// "1 MiB", "64 MiB", "512 bytes"
std::string SizeText(size_t bytes);

// Reads a regular file of at most the kind's limit. A device, a folder, a pipe or a socket is
// refused without waiting for it (a pipe without a writer does not hang the open), and so is a
// larger file; `error` then says which, naming the limit.
std::optional<std::string> ReadFileOfKind(const std::filesystem::path& file, const FileKind& kind, std::string& error);
// Runs after every completed WriteFileAtomic: a backend whose files live in memory (a browser page)
// copies them to lasting storage there. nullptr for none.
void SetAfterWriteHook(void (*hook)());

// A file that cannot be read is moved aside under the first free "<file>.unreadable-N" (N = 1 to
// 100), so no earlier one is ever overwritten; a link is never moved. The new path, or nothing.
std::optional<std::filesystem::path> PutAside(const std::filesystem::path& file);
// True when `file` is a link that does not lead to a regular file (broken, a loop, a folder).
bool IsLinkToNoFile(const std::filesystem::path& file);

// Whether the player's files can be written. Their writers report every attempt, so the game can
// tell the player once a file stops being saved (a full disk) and a bot can stop with the reason.
namespace WriteHealth {
void Report(const std::string& file, bool written, const std::string& reason);
bool Failing();                 // the last write of some file failed
const std::string& Reason();    // why the latest failing write failed
uint64_t Streaks();             // how many times writes went from working to failing
void ResetForTest();
}  // namespace WriteHealth

// When to try a failed write again: 1 s after the first failure, then twice as long each time, at
// most a minute apart; at once again after a success. Times are seconds of the game's clock.
class RetryBackoff {
public:
    bool Due(double now) const { return now >= nextAt_; }
    void Failed(double now);
    void Succeeded() { wait_ = 0, nextAt_ = 0; }

private:
    double wait_ = 0, nextAt_ = 0;
};

// Test seam: a hook run after the temporary file is flushed and before the rename; returning false
// abandons the write there, as a crash at that moment would.
void SetBeforeRenameHookForTest(bool (*hook)());

}  // namespace engine
