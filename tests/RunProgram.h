#pragma once
// Runs the game program as a shell would, with a scratch data folder of its own: its exit code and
// what it printed on each stream.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FileText.h"

struct Ran {
    int rc = -1;
    std::string out, err;
};

// `args` follow the program's name (and its --data-dir): "--headless --level 3 ...".
inline Ran RunBakeshop(const std::string& args) {
    static std::atomic<int> runs{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("bakeshop-run-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
    std::filesystem::create_directories(dir);
    const std::string cmd = std::string(BAKESHOP_BINARY) + " --data-dir " + (dir / "data").string() + " " + args +
                            " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
    Ran r;
    const int status = std::system(cmd.c_str());
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(dir / "out");
    r.err = ReadAll(dir / "err");
    std::filesystem::remove_all(dir);
    return r;
}
