#include "engine/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string& DataPath() {
    static std::string p;
    return p;
}
bool (*g_beforeRename)() = nullptr;
void (*g_afterWrite)() = nullptr;
bool g_durable = true;

// The data folder in use and the open lock file that keeps other copies of the game out of it.
struct FolderLock {
    std::string folder;
    int fd = -1;
};
FolderLock& Lock() {
    static FolderLock lock;
    return lock;
}
constexpr const char* kLockName = ".lock";
constexpr const char* kTempMark = ".tmp-";  // "<file>.tmp-XXXXXX": a write that has not finished yet

// The files of a scratch data folder. Nothing outside the process reads them and the folder goes
// with the run, so they are kept here instead of on the disk; a file named through the folder's
// path (directly in it) lives here, anything else on the disk.
struct MemoryFolder {
    std::string folder;  // without a trailing '/'; empty when the data folder is on the disk
    std::map<std::string, std::string, std::less<>> files;  // by name in the folder
};
MemoryFolder& Memory() {
    static MemoryFolder memory;
    return memory;
}

// The name in the folder kept in memory of a file directly in it, or nothing.
std::optional<std::string_view> MemoryName(const fs::path& file) {
    const std::string& folder = Memory().folder;
    if (folder.empty()) return std::nullopt;
    const std::string& path = file.native();
    if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 || path[folder.size()] != '/')
        return std::nullopt;
    std::string_view name(path);
    name.remove_prefix(std::min(path.find_first_not_of('/', folder.size()), path.size()));
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return std::nullopt;
    return name;
}

// The file kept in memory at `file`'s name, or nullptr (also when the folder is on the disk).
std::string* MemoryFile(const fs::path& file) {
    auto name = MemoryName(file);
    if (!name) return nullptr;
    auto it = Memory().files.find(*name);
    return it == Memory().files.end() ? nullptr : &it->second;
}

// Closes (never unlocks) the lock file: a process forked from this one shares the lock and keeps it.
void ReleaseLock() {
    if (Lock().fd >= 0) ::close(Lock().fd);
    Lock() = FolderLock{};
}

// Takes the folder's lock for the rest of the run. The kernel drops it when the process ends,
// however it ends, so a killed game never leaves the folder locked.
bool TakeLock(const fs::path& folder, std::string& error) {
    if (Lock().fd >= 0 && Lock().folder == folder.string()) return true;
    ReleaseLock();
    const fs::path file = folder / kLockName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "data folder " + folder.string() + " cannot be locked: " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        char held[32] = {};
        const ssize_t n = ::pread(fd, held, sizeof held - 1, 0);
        ::close(fd);
        if (why == EWOULDBLOCK) {
            std::string pid = n > 0 ? std::string(held, static_cast<size_t>(n)) : "";
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
            error = "data folder " + folder.string() + " is in use by another copy of the game" +
                    (pid.empty() ? "" : " (process " + pid + ")") + "; only one copy may play from a folder at a time";
        } else {
            error = "data folder " + folder.string() + " cannot be locked: " + std::strerror(why);
        }
        return false;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // The process number is only for the message a second copy shows.
    }
    Lock().folder = folder.string();
    Lock().fd = fd;
    // Holding the lock, every unfinished temporary file here is a leftover of a run that died.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(kTempMark) != std::string::npos && it->is_regular_file(ec)) fs::remove(it->path(), ec);
    }
    return true;
}
}  // namespace

fs::path Application::DefaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "bakeshop";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/bakeshop";
    return fs::current_path() / "bakeshop-data";
}

namespace {
// The one place a data folder's durability is decided: a player's save survives a power cut (every
// write is synced before and after its rename); a bot's scratch folder keeps the atomic rename, so a
// reader never sees half a file, but is not synced.
bool UseDataFolder(const fs::path& folder, bool durable, std::string& error) {
    // The probe below is written to the disk, whatever the folder was before.
    MemoryFolder kept = std::move(Memory());
    Memory() = MemoryFolder{};
    auto fail = [&] {
        Memory() = std::move(kept);
        return false;
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error = "data folder " + folder.string() + " cannot be created: " + (ec ? ec.message() : "not a folder");
        return fail();
    }
    if (!TakeLock(folder, error)) return fail();
    const bool wasDurable = g_durable;
    g_durable = durable;
    fs::path probe = folder / ".write-test";
    std::string why;
    if (!WriteFileAtomic(probe, "ok", why)) {
        error = "data folder " + folder.string() + " cannot be written: " + why;
        g_durable = wasDurable;
        ReleaseLock();
        return fail();
    }
    fs::remove(probe, ec);
    DataPath() = folder.string();
    if (!durable) {
        std::string inMemory = folder.string();
        while (inMemory.size() > 1 && inMemory.back() == '/') inMemory.pop_back();
        // The same scratch folder taken again keeps its files, as it would on the disk.
        if (kept.folder == inMemory) Memory().files = std::move(kept.files);
        if (inMemory != "/") Memory().folder = std::move(inMemory);
    }
    return true;
}
}  // namespace

bool Application::SetPersistentDataPath(const fs::path& folder, std::string& error) {
    return UseDataFolder(folder, true, error);
}

bool Application::SetScratchDataPath(const fs::path& folder, std::string& error) {
    return UseDataFolder(folder, false, error);
}

const std::string& Application::persistentDataPath() { return DataPath(); }

void Application::LeaveDataFolder() {
    ReleaseLock();
    DataPath().clear();
    Memory() = MemoryFolder{};
}

void Application::ClearDataFolder() {
    Memory().files.clear();
    const std::string& folder = DataPath();
    if (folder.empty()) return;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry, ec);
}

bool WriteFileAtomic(const fs::path& file, const std::string& bytes) {
    std::string error;
    return WriteFileAtomic(file, bytes, error);
}

bool WriteFileAtomic(const fs::path& target, const std::string& bytes, std::string& error) {
    if (auto name = MemoryName(target)) {
        if (g_beforeRename && !g_beforeRename()) {
            error = "abandoned the write of " + target.string() + ": " + std::strerror(EINTR);
            return false;
        }
        auto it = Memory().files.find(*name);
        if (it == Memory().files.end()) Memory().files.emplace(std::string(*name), bytes);
        else it->second.assign(bytes);  // in the string the file had, without a new allocation
        return true;
    }
    // A link to a file is written through to that file; a link that leads to no file (broken, a
    // loop, a folder) is the player's own arrangement and is left alone, never replaced.
    fs::path file = target;
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        struct stat to {};
        std::error_code ec;
        const bool resolves = ::stat(target.c_str(), &to) == 0;
        const int why = errno;
        if (!resolves || !S_ISREG(to.st_mode)) {
            const char* leadsTo = !resolves ? (why == ELOOP ? "a loop of links" : "nothing there") : "something that is not a file";
            error = target.string() + " is a link that leads to no file (" + leadsTo + "); it is left alone";
            return false;
        }
        file = fs::canonical(target, ec);
        if (ec) file = target;
    }
    auto fail = [&](const char* step, int why) {
        error = std::string(step) + " " + file.string() + ": " + std::strerror(why);
        return false;
    };
    // A name of its own beside the target, so two writers (or a folder left with the name) never
    // share or block each other's temporary file.
    std::string pattern = file.string() + kTempMark + "XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a temporary file for", errno);
    const std::string tmp = pattern;
    auto abandon = [&](const char* step) {
        const int why = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(step, why);
    };
    ::fchmod(fd, 0644);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    if (g_durable && ::fsync(fd) != 0) return abandon("cannot flush");
    if (::close(fd) != 0) {
        const int why = errno;
        ::unlink(tmp.c_str());
        return fail("cannot write", why);
    }
    if (g_beforeRename && !g_beforeRename()) return fail("abandoned the write of", EINTR);  // as if the program died here
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        const int why = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace", why);
    }
    if (g_durable) {
        // Make the rename itself durable.
        int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    if (g_afterWrite) g_afterWrite();
    return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    if (MemoryName(file)) {
        if (const std::string* kept = MemoryFile(file)) return *kept;
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string SizeText(size_t bytes) {
    if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (size_t{1} << 10) && bytes % (size_t{1} << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::optional<FileStamp> StampOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    auto nanoseconds = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
                     nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

bool StillTheSame(const FileStamp& stamp, int64_t readAt, const FileStamp& now) {
    // A second is many clock ticks of any file system; the change time cannot be set back by hand.
    constexpr int64_t kStill = 1'000'000'000;
    return stamp == now && stamp.changed < readAt - kStill;
}

int64_t WallClockNanoseconds() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

bool FileExists(const fs::path& file) {
    if (MemoryName(file)) return MemoryFile(file) != nullptr;
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec));
}

std::optional<std::string> ReadFileOfKind(const fs::path& file, const FileKind& kind, std::string& error) {
    const std::string what = std::string("the ") + kind.name + " " + file.string();
    const auto tooLarge = [&] { return what + " is larger than the " + SizeText(kind.limit) + " limit for a " + kind.name; };
    if (MemoryName(file)) {
        const std::string* kept = MemoryFile(file);
        if (!kept) {
            error = what + " cannot be opened: " + std::strerror(ENOENT);
            return std::nullopt;
        }
        if (kept->size() > kind.limit) {
            error = tooLarge();
            return std::nullopt;
        }
        return *kept;
    }
    // Non-blocking, so that opening a pipe nobody writes to returns at once.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = what + " cannot be opened: " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = what + " is not a regular file";
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > kind.limit) {
        ::close(fd);
        error = tooLarge();
        return std::nullopt;
    }
    std::string bytes;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // One byte past the limit tells a file that grew while it was read.
    char extra[1];
    for (;;) {
        char* into = done < bytes.size() ? bytes.data() + done : extra;
        size_t room = done < bytes.size() ? bytes.size() - done : sizeof extra;
        ssize_t n = ::read(fd, into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = what + " cannot be read: " + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (into == extra) {
            if (bytes.size() >= kind.limit) {
                ::close(fd);
                error = tooLarge();
                return std::nullopt;
            }
            bytes.push_back(extra[0]);
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

bool IsLinkToNoFile(const fs::path& file) {
    if (MemoryName(file)) return false;  // the files kept in memory are never links
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(file, ec)) && !fs::is_regular_file(fs::status(file, ec));
}

std::optional<fs::path> PutAside(const fs::path& file) {
    if (MemoryName(file)) {
        if (!MemoryFile(file)) return std::nullopt;
        for (int n = 1; n <= 100; ++n) {
            fs::path candidate = file;
            candidate += ".unreadable-" + std::to_string(n);
            if (FileExists(candidate)) continue;
            auto it = Memory().files.find(*MemoryName(file));
            std::string bytes = std::move(it->second);
            Memory().files.erase(it);
            Memory().files.emplace(std::string(*MemoryName(candidate)), std::move(bytes));
            return candidate;
        }
        return std::nullopt;
    }
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file, ec))) return std::nullopt;
    for (int n = 1; n <= 100; ++n) {
        fs::path candidate = file;
        candidate += ".unreadable-" + std::to_string(n);
        if (fs::exists(fs::symlink_status(candidate, ec))) continue;
        fs::rename(file, candidate, ec);
        if (ec) return std::nullopt;
        return candidate;
    }
    return std::nullopt;
}

namespace {
struct Health {
    std::map<std::string, std::string> failing;  // file -> why its last write failed
    std::string reason;
    uint64_t streaks = 0;
};
Health& H() {
    static Health h;
    return h;
}
}  // namespace

void WriteHealth::Report(const std::string& file, bool written, const std::string& reason) {
    Health& h = H();
    if (written) {
        h.failing.erase(file);
        return;
    }
    if (h.failing.empty()) ++h.streaks;
    h.failing[file] = reason;
    h.reason = reason;
}
bool WriteHealth::Failing() { return !H().failing.empty(); }
const std::string& WriteHealth::Reason() { return H().reason; }
uint64_t WriteHealth::Streaks() { return H().streaks; }
void WriteHealth::ResetForTest() { H() = Health{}; }

void RetryBackoff::Failed(double now) {
    wait_ = wait_ <= 0 ? 1.0 : std::min(60.0, wait_ * 2);
    nextAt_ = now + wait_;
}

void SetBeforeRenameHookForTest(bool (*hook)()) { g_beforeRename = hook; }
void SetAfterWriteHook(void (*hook)()) { g_afterWrite = hook; }

}  // namespace engine
