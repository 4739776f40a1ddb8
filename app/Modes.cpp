/*
 * Picks the program's mode from the options and runs it. The first row of kModes that accepts the
 * options wins, and its runner opens the data folder and loads the game before anything is played.
 * After that a runner either hands over to a routine of its own or gives RunFrames a start
 * function for the first scene; those functions share one signature, so a player, a bot and a
 * replay go through the same call. A step that returns a non-zero code ends the runner with that
 * code.
 */
#include "app/Modes.h"

#include "app/LevelFileCheck.h"
#include "app/LevelLab.h"
#include "app/Players.h"
#include "engine/Engine.h"

namespace {

// The verdict is read from `error` itself, so it must be empty on entry. A campaign with --replay
// needs no --autoplay, as the recording supplies the touches.
bool CheckCampaign(const Options& o, std::string& error) {
    if (o.campaign > 0 && o.autoplay.empty() && o.replay.empty()) error = "--campaign needs --autoplay POLICY";
    else if (o.campaign > 0 && (o.level != 0 || !o.levelFile.empty()))
        error = "--campaign starts at the first screen; it takes no --level or --level-file";
    return error.empty();
}

bool CheckPlayers(const Options& o, std::string& error) {
    if (o.players > 0 && (o.evaluate || o.campaign > 0 || !o.autoplay.empty() || !o.replay.empty() || o.level != 0 ||
                          !o.levelFile.empty() || !o.record.empty() || !o.screenshot.empty()))
        error = "--players plays the whole campaign as players of their own; it takes no --evaluate, --campaign, "
                "--autoplay, --replay, --level, --level-file, --record or --screenshot";
    return error.empty();
}

// --level is missing from the refusals on purpose: together with --check-level it gives the number
// the files are checked as.
bool CheckLevelCheck(const Options& o, std::string& error) {
    if (!o.checkLevels.empty() && (o.evaluate || o.players > 0 || o.campaign > 0 || !o.autoplay.empty() ||
                                   !o.replay.empty() || !o.levelFile.empty()))
        error = "--check-level checks level files and plays nothing; it takes no --evaluate, --players, "
                "--campaign, --autoplay, --replay or --level-file";
    return error.empty();
}

// The order decides between options given together. The lab stands above the bot because
// --autoplay also picks the lab's policy, replay above campaign so that a recorded campaign can be
// replayed, and campaign above bot because it needs --autoplay itself and would never be reached
// below it.
const std::vector<Mode> kModes = {
    {"check", [](const Options& o) { return !o.checkLevels.empty(); }, CheckLevelCheck, RunLevelCheck},
    {"players", [](const Options& o) { return o.players > 0; }, CheckPlayers, RunSimulatedPlayers},
    {"lab", [](const Options& o) { return o.evaluate; }, nullptr, RunLab},
    {"replay", [](const Options& o) { return !o.replay.empty(); }, nullptr, RunReplay},
    {"campaign", [](const Options& o) { return o.campaign > 0; }, CheckCampaign, RunCampaign},
    {"bot", [](const Options& o) { return !o.autoplay.empty(); }, nullptr, RunBot},
    {"play", [](const Options&) { return true; }, nullptr, RunPlay},
};

// What each frame-running mode starts on its first scene.
bool StartPlay(Session& s, const Options& o, engine::headless::HeadlessPlatform* platform, std::string& error) {
    return BeginSession(s, o, platform, false, error);
}

// The bot starts only once the session has begun; either step can refuse and leave its message in
// `error`.
bool StartBot(Session& s, const Options& o, engine::headless::HeadlessPlatform* platform, std::string& error) {
    return BeginSession(s, o, platform, true, error) && StartAutoplayBot(s, o, error);
}

bool StartCampaign(Session& s, const Options& o, engine::headless::HeadlessPlatform* platform, std::string& error) {
    if (!BeginSession(s, o, platform, true, error)) return false;
    StartCampaignBot(s, o, true);
    return true;
}

// The same steps as StartCampaign, but the campaign bot gets false and so leaves the touching to
// the replayer.
bool StartReplay(Session& s, const Options& o, engine::headless::HeadlessPlatform* platform, std::string& error) {
    if (!BeginSession(s, o, platform, true, error)) return false;
    // A campaign's replay: the campaign bot watches and reports while the replayer touches.
    if (o.campaign > 0) StartCampaignBot(s, o, false);
    StartReplayer(s);
    return true;
}

}  // namespace

const std::vector<Mode>& Modes() { return kModes; }

const Mode& ChooseMode(const Options& options) {
    for (const Mode& mode : kModes)
        if (mode.chosen(options)) return mode;
    // Not reached while the last row accepts everything.
    return kModes.back();
}

// The checks share one `error`, which stays empty between them because the first refusal ends the
// loop.
bool CheckModeOptions(const Options& options, std::string& error) {
    for (const Mode& mode : kModes)
        if (mode.check && !mode.check(options, error)) return false;
    return true;
}

int RunLab(Options& o, Program& program) {
    if (int rc = program.OpenDataFolder(o, true)) return rc;
    if (int rc = program.LoadGame(o)) return rc;
    // The lab does not go through RunFrames, so it sets the screen size here, before any game is
    // played.
    engine::Screen::SetSize(o.width, o.height);
    return RunLevelLab(o);
}

int RunLevelCheck(Options& o, Program& program) {
    if (int rc = program.OpenDataFolder(o, true)) return rc;
    if (int rc = program.LoadGame(o)) return rc;
    return RunLevelChecks(o);
}

int RunSimulatedPlayers(Options& o, Program& program) {
    if (int rc = program.OpenDataFolder(o, true)) return rc;
    if (int rc = program.LoadGame(o)) return rc;
    engine::Screen::SetSize(o.width, o.height);
    return RunPlayers(o);
}

int RunReplay(Options& o, Program& program) {
    if (int rc = program.OpenDataFolder(o, true)) return rc;
    Session session;
    std::string error;
    // Comes before LoadGame, so an unreadable recording ends with code 2 without the game being
    // loaded.
    if (!ApplyReplayHeader(session, o, error)) return Fail(2, error);
    if (int rc = program.LoadGame(o)) return rc;
    return program.RunFrames(o, session, StartReplay);
}

int RunCampaign(Options& o, Program& program) {
    if (int rc = program.OpenDataFolder(o, true)) return rc;
    if (int rc = program.LoadGame(o)) return rc;
    Session session;
    return program.RunFrames(o, session, StartCampaign);
}

int RunBot(Options& o, Program& program) {
    if (int rc = program.OpenDataFolder(o, true)) return rc;
    if (int rc = program.LoadGame(o)) return rc;
    Session session;
    return program.RunFrames(o, session, StartBot);
}

int RunPlay(Options& o, Program& program) {
    if (int rc = program.OpenDataFolder(o, false)) return rc;
    if (int rc = program.LoadGame(o)) return rc;
    Session session;
    return program.RunFrames(o, session, StartPlay);
}
