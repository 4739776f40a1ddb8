#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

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
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        error = "data folder " + folder.string() + " cannot be created: " + (ec ? ec.message() : "not a folder");
        return false;
    }
    const bool wasDurable = g_durable;
    g_durable = durable;
    fs::path probe = folder / ".write-test";
    if (!WriteFileAtomic(probe, "ok")) {
        error = "data folder " + folder.string() + " cannot be written: " + std::strerror(errno);
        g_durable = wasDurable;
        return false;
    }
    fs::remove(probe, ec);
    DataPath() = folder.string();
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

bool WriteFileAtomic(const fs::path& file, const std::string& bytes) {
    fs::path tmp = file;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if ((g_durable && ::fsync(fd) != 0) || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (g_beforeRename && !g_beforeRename()) return false;  // as if the program died here
    if (std::rename(tmp.c_str(), file.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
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

std::optional<std::string> ReadFileOfKind(const fs::path& file, const FileKind& kind, std::string& error) {
    const std::string what = std::string("the ") + kind.name + " " + file.string();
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
    const std::string tooLarge = what + " is larger than the " + SizeText(kind.limit) + " limit for a " + kind.name;
    if (static_cast<unsigned long long>(st.st_size) > kind.limit) {
        ::close(fd);
        error = tooLarge;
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
                error = tooLarge;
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

void SetBeforeRenameHookForTest(bool (*hook)()) { g_beforeRename = hook; }
void SetAfterWriteHook(void (*hook)()) { g_afterWrite = hook; }

}  // namespace engine
