/*
 * Runs numbered tasks in forked processes and hands their results to callbacks in the parent.
 * Workers draw task numbers from an atomic counter in shared memory and write a start message,
 * then a finish message with the result bytes, to their own pipes. The parent polls the pipes,
 * puts messages back together and takes the end of a pipe as the end of its worker. A task started
 * but not finished then counts as crashed, and a new worker is forked while undrawn tasks remain.
 * The lab's entry point is a thin layer that turns game structs into those bytes and back.
 */
#include "app/LabWorkers.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// What a worker says: it starts a task, or it finished one and `size` bytes of its result follow.
struct Message {
    enum Kind : int32_t { STARTED = 0, FINISHED = 1 };
    int32_t kind = STARTED;
    int32_t task = 0;
    uint32_t size = 0;
};
// Both structs cross the pipe as raw bytes, so neither may hold pointers or strings that own
// memory.
static_assert(std::is_trivially_copyable_v<Message>);
static_assert(std::is_trivially_copyable_v<LabGame>);

using Counter = std::atomic<int64_t>;
// An atomic that needs a lock may keep it in memory private to one process, and two workers could
// then draw the same task.
static_assert(Counter::is_always_lock_free, "the task counter is shared between processes");

// Loops because a write to a pipe may take just part of the data; an interrupted call is tried
// again.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    int current = -1;  // the task started and not yet finished
    std::string pending;  // bytes of a message still arriving
};

[[noreturn]] void WorkerMain(const WorkerPool& pool, int number, int fd, Counter& next) {
    if (pool.startWorker) pool.startWorker(number);
    for (;;) {
        // The counter runs past the end: with 10 tasks and 3 workers, the last draws are 10, 11
        // and 12, and those workers leave.
        const int64_t task = next.fetch_add(1);
        if (task >= pool.tasks) break;
        Message m;
        m.task = static_cast<int32_t>(task);
        if (!WriteAll(fd, &m, sizeof m)) break;
        const std::string result = pool.play(m.task);
        m.kind = Message::FINISHED;
        m.size = static_cast<uint32_t>(result.size());
        if (!WriteAll(fd, &m, sizeof m) || !WriteAll(fd, result.data(), result.size())) break;
    }
    ::close(fd);
    // Nothing of the parent's (buffers, destructors, exit handlers) is the worker's to run.
    ::_exit(0);
}

// Forks one worker; false when the system refuses.
bool Start(const WorkerPool& pool, int number, Counter& next, std::vector<Worker>& workers) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    // Text still buffered at the fork would be copied into the child and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // The child inherits the read ends of the earlier workers' pipes. If it kept them, those
        // pipes would still have a reader after the parent's death, and their workers' writes
        // would not fail.
        for (const Worker& w : workers)
            if (w.fd >= 0) ::close(w.fd);
        WorkerMain(pool, number, fds[1], next);
    }
    ::close(fds[1]);
    Worker w;
    w.pid = pid;
    w.fd = fds[0];
    workers.push_back(w);
    return true;
}

std::string Ended(int status) {
    if (WIFSIGNALED(status)) {
        const char* name = ::strsignal(WTERMSIG(status));
        return std::string("crashed: ") + (name ? name : "signal " + std::to_string(WTERMSIG(status)));
    }
    return "crashed: exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

}  // namespace

bool RunWorkerPool(const WorkerPool& pool, std::string& error) {
    if (pool.tasks <= 0) return true;
    void* shared = ::mmap(nullptr, sizeof(Counter), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        error = std::string("no memory to share with the workers: ") + std::strerror(errno);
        return false;
    }
    // Built in the shared mapping before the first fork, so the workers count on one object.
    Counter& next = *new (shared) Counter(0);
    // A worker whose parent has gone must not be stopped by the write that notices it.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<Worker> workers;
    int started = 0;
    const int jobs = std::max(1, std::min(pool.jobs, pool.tasks));
    for (; started < jobs; ++started)
        if (!Start(pool, started, next, workers)) break;
    if (workers.empty()) {
        error = std::string("cannot start a worker process: ") + std::strerror(errno);
        ::munmap(shared, sizeof(Counter));
        return false;
    }

    while (!workers.empty()) {
        std::vector<pollfd> fds;
        for (const Worker& w : workers) fds.push_back({w.fd, POLLIN, 0});
        int ready = ::poll(fds.data(), fds.size(), 250);
        if (pool.tick) pool.tick();
        if (ready < 0 && errno != EINTR) break;
        // Goes backwards because the body erases entry k and may append a replacement: lower
        // indices still match their `fds` entries, and the new worker waits for the next poll.
        for (size_t k = workers.size(); k-- > 0;) {
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = workers[k];
            char buffer[4096];
            ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                w.pending.append(buffer, static_cast<size_t>(n));
                // One read may bring several messages or part of one. A finish message with a
                // 500-byte result takes 12 + 500 = 512 bytes and stays pending until they are all
                // there.
                while (w.pending.size() >= sizeof(Message)) {
                    Message m;
                    std::memcpy(&m, w.pending.data(), sizeof m);
                    const size_t whole = sizeof m + (m.kind == Message::FINISHED ? m.size : 0);
                    if (w.pending.size() < whole) break;
                    if (m.kind == Message::STARTED) {
                        w.current = m.task;
                    } else {
                        w.current = -1;
                        pool.done(m.task, w.pending.substr(sizeof m, m.size));
                    }
                    w.pending.erase(0, whole);
                }
                continue;
            }
            // The worker is gone: finished, or died during a game.
            ::close(w.fd);
            int status = 0;
            while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
            }
            // A worker that ran out of tasks has reported its last one finished, which left
            // `current` at -1.
            const bool crashed = w.current >= 0;
            if (crashed && pool.crashed) pool.crashed(w.current, Ended(status));
            workers.erase(workers.begin() + static_cast<std::ptrdiff_t>(k));
            if (crashed && next.load() < pool.tasks) Start(pool, started++, next, workers);
        }
    }
    ::munmap(shared, sizeof(Counter));
    return true;
}

bool RunLabPool(const LabPool& lab, std::string& error) {
    WorkerPool pool;
    pool.tasks = lab.tasks;
    pool.jobs = lab.jobs;
    pool.startWorker = lab.startWorker;
    pool.tick = lab.tick;
    pool.play = [&lab](int task) {
        const LabGame game = lab.play(task);
        return std::string(reinterpret_cast<const char*>(&game), sizeof game);
    };
    pool.done = [&lab](int task, const std::string& bytes) {
        LabGame game;
        // A result of the wrong size is not copied; the game keeps its default values and a reason
        // text instead.
        if (bytes.size() == sizeof game) std::memcpy(&game, bytes.data(), sizeof game);
        else std::snprintf(game.reason, sizeof game.reason, "%s", "garbled");
        lab.done(task, game);
    };
    pool.crashed = [&lab](int task, const std::string& why) {
        LabGame lost;
        std::snprintf(lost.reason, sizeof lost.reason, "%s", why.c_str());
        lab.done(task, lost);
    };
    return RunWorkerPool(pool, error);
}

std::filesystem::path MakeWorkerFolder(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    auto base = std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                    ? shm
                    : std::filesystem::temp_directory_path(ec);
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X characters of `pattern`, so the path is built from
    // it after the call.
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}
