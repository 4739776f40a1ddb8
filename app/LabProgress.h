#pragma once
// The progress line of the long runs (the lab, the simulated players) on standard error.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

// The progress line on standard error: rewritten in place on a terminal, a line now and then
// elsewhere, nothing for runs that end within a second or two.
class Progress {
public:
    Progress(int total, std::string name, std::string unit)
        : total_(total), name_(std::move(name)), unit_(std::move(unit)), start_(Clock::now()), tty_(::isatty(2) == 1) {}
    void Show(int done, const std::string& what) {
        const double elapsed = Seconds(start_);
        const double every = tty_ ? 0.25 : 10;
        if (elapsed < 1.5 || Seconds(shown_) < every) return;
        shown_ = Clock::now();
        const double left = done > 0 ? elapsed / done * (total_ - done) : 0;
        std::fprintf(stderr, "%s%s: %d/%d %s (%.0f%%), %s, %.0f s, about %.0f s left%s", tty_ ? "\r" : "", name_.c_str(),
                     done, total_, unit_.c_str(), 100.0 * done / total_, what.c_str(), elapsed, left, tty_ ? "\x1b[K" : "\n");
        wrote_ = true;
    }
    void End() {
        if (wrote_ && tty_) std::fprintf(stderr, "\r\x1b[K");
    }

private:
    using Clock = std::chrono::steady_clock;
    static double Seconds(Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    }
    int total_;
    std::string name_, unit_;
    Clock::time_point start_, shown_{};
    bool tty_, wrote_ = false;
};

