/*
 * Makes a temporary folder whose name carries the process id and deletes it when its ScratchFolder
 * is destroyed. Create first sweeps the temp folder, reading the id out of each matching name and
 * removing folders whose process is gone. Separately, the signal handler only raises a flag that
 * StopSignalled reports, so the run can unwind normally and reach the destructor.
 */
#include "app/ScratchFolder.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "bakeshop-bot-";

volatile sig_atomic_t g_stop = 0;

void OnStopSignal(int) { g_stop = 1; }

// The process id in "bakeshop-bot-<pid>-XXXXXX", or 0 when the name has none.
pid_t OwnerOf(const std::string& name) {
    if (name.rfind(kPrefix, 0) != 0) return 0;
    const std::string rest = name.substr(std::strlen(kPrefix));
    const size_t dash = rest.find('-');
    if (dash == std::string::npos || dash == 0) return 0;
    pid_t pid = 0;
    for (size_t k = 0; k < dash; ++k) {
        // The bound is tested before the multiply: pid is at most 100,000,000 there, so the result
        // is at most 1,000,000,009 and fits 32 bits. For "4821-ab12Cd" the loop gives 4, 48, 482,
        // 4821.
        if (rest[k] < '0' || rest[k] > '9' || pid > 100'000'000) return 0;
        pid = pid * 10 + (rest[k] - '0');
    }
    return pid;
}

}  // namespace

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

bool ScratchFolder::Create(std::string& error) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder for the scratch data: " + ec.message();
        return false;
    }
    RemoveAbandoned(temp);
    std::string pattern = (temp / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp fills in the X's inside `pattern` itself, so afterwards it holds the real path.
    // path_ is set only on success; until then the destructor has nothing to remove.
    if (!::mkdtemp(pattern.data())) {
        error = "the scratch data folder " + pattern + " cannot be made: " + std::strerror(errno);
        return false;
    }
    path_ = pattern;
    return true;
}

int ScratchFolder::RemoveAbandoned(const fs::path& temp) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = OwnerOf(it->path().filename().string());
        if (owner <= 0 || owner == ::getpid()) continue;
        // Signal 0 delivers nothing and only tests for the process. EPERM means it exists under
        // another user, so ESRCH alone lets the folder go.
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // still running (or not ours to ask)
        std::error_code gone;
        if (fs::remove_all(it->path(), gone) > 0 && !gone) ++removed;
    }
    return removed;
}

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second signal is not caught: it ends the program
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopSignalled() { return g_stop != 0; }
