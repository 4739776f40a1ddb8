#pragma once
// What one run of the program starts on its first scene, besides the scene itself: the bot, the
// campaign bot, the recorder and the replayer its options ask for, and the exit code they leave.
// The mode that runs the frames owns the session (app/Modes.h).
#include <string>

#include "app/Options.h"
#include "app/Recording.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessPlatform.h"

class AutoplayBot;
class CampaignBot;

struct Session {
    engine::Handle<AutoplayBot> bot;
    engine::Handle<CampaignBot> campaign;
    engine::Handle<SessionRecorder> recorder;
    engine::Handle<SessionReplayer> replayer;
    Recording replay;  // what a replay plays, read before its level is prepared
};

// Reads the recording of --replay into the session, and its seed and level (or campaign) into the
// options, before the level is prepared.
bool ApplyReplayHeader(Session& session, Options& options, std::string& error);

// The first steps of every session, once the first scene is up: bots (`bots`: a bot or a replay
// plays) get their boosters and a first plain frame before the frames are fast-forwarded; a campaign
// gets its clock; --record gets its recorder. `platform` is the headless platform (null in the window).
bool BeginSession(Session& session, const Options& options, engine::headless::HeadlessPlatform* platform, bool bots,
                  std::string& error);
// The campaign bot of --campaign; with `touches` false it only watches (a replay supplies them).
void StartCampaignBot(Session& session, const Options& options, bool touches);
// The replayer of the recording read by ApplyReplayHeader.
void StartReplayer(Session& session);
// The bot of --autoplay on the board of the first scene; false when there is no board.
bool StartAutoplayBot(Session& session, const Options& options, std::string& error);

// The program's exit code for the session: 0, or non-zero when a bot got stuck or a replay
// diverged. Also closes the recording.
int FinishSession(Session& session);
