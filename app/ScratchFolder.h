#pragma once
// The throw-away data folder of a bot or a replay run, and the signals that end a run cleanly.
//
// The folder goes with the program however it ends: normally, on an error exit, or after an
// interrupt or termination signal (the main loop stops and main returns). A run killed outright
// cannot clean up, so each new run removes the folders of runs whose process is gone.
#include <filesystem>
#include <string>

class ScratchFolder {
public:
    ScratchFolder() = default;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    // Makes "<temp>/bakeshop-bot-<pid>-XXXXXX"; false with `error` saying why it could not.
    bool Create(std::string& error);
    const std::filesystem::path& path() const { return path_; }
    bool empty() const { return path_.empty(); }

    // Scratch folders in `temp` left by runs whose process no longer exists; returns how many went.
    static int RemoveAbandoned(const std::filesystem::path& temp);

private:
    std::filesystem::path path_;
};

// SIGINT, SIGTERM and SIGHUP ask the main loop to stop; a second one ends the program at once.
void InstallStopSignals();
bool StopSignalled();
