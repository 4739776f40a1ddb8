#pragma once
// What the modes of the program share: the data folder, the game's resources and components, and
// for the modes that run frames the backend, the first scene and the frame loop. Every step returns
// 0 or the program's exit code.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/ScratchFolder.h"
#include "app/Session.h"

class Program {
public:
    explicit Program(const char* argv0) : argv0_(argv0) {}

    // The save and preferences: the folder of --data-dir, else with `scratch` a throw-away one (a
    // bot or a replay never touches the player's save), else the player's. 3 when it cannot be used.
    int OpenDataFolder(const Options& options, bool scratch);
    // The resources, the local clock, the level folder of --levels, the preferences, the ad and
    // remote-configuration settings, the texts and the components. 2 on a bad --levels, 3 when its
    // scratch folder cannot be made.
    int LoadGame(Options& options);

    // What a mode starts on the first scene besides it; false with `error` ends the run with 2.
    using StartFn = bool (*)(Session& session, const Options& options, engine::headless::HeadlessPlatform* platform,
                             std::string& error);
    // Seeds the generators, opens the window or the headless backend, prepares the level, opens the
    // first scene, calls `start`, and runs the frames until the end. Then the session's exit code
    // (a missing screenshot makes it 1), the --stats line, and the window's place remembered.
    // 1 when the backend, the level or the scene cannot be had.
    int RunFrames(Options& options, Session& session, StartFn start);

private:
    // The window, or the headless backend (then also `headless`); null when it cannot be had (said why).
    std::unique_ptr<engine::Platform> OpenBackend(Options& options, engine::headless::HeadlessPlatform*& headless);

    const char* argv0_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    ScratchFolder scratch_;     // the throw-away data folder, if any
    ScratchFolder levelsRoot_;  // a root whose Levels folder links to that of --levels
    std::filesystem::path dataDir_;
};

// Prepares the level of --level or --level-file and opens the first scene: 0, or 1 when the level or
// the scene cannot be had (said why).
int OpenFirstScene(const Options& options);
// Prints "bakeshop: <message>" on standard error and returns `code`.
int Fail(int code, const std::string& message);
