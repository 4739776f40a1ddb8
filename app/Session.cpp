#include "app/Session.h"

#include <cstdio>
#include <filesystem>
#include <limits>

#include "app/Autoplay.h"
#include "app/Campaign.h"

using namespace engine;

bool ApplyReplayHeader(Session& session, Options& options, std::string& error) {
    if (options.replay.empty()) return true;
    Recording& r = session.replay;
    if (!r.Load(options.replay, error)) return false;
    options.seed = r.seed;
    options.stock = r.stock;
    if (r.campaign > 0) {
        options.campaign = r.campaign;
        if (options.levelsDir.empty()) options.levelsDir = r.levelsDir;
        return true;
    }
    if (options.level == 0 && options.levelFile.empty()) {
        options.level = r.level;
        options.levelFile = r.levelFile;
    }
    return true;
}

bool BeginSession(Session& s, const Options& options, headless::HeadlessPlatform* platform, bool bots,
                  std::string& error) {
    if (bots) GiveBotStock(options.stock);
    // Only frames where something happens are run; the others are passed over, so the game is
    // the one every frame would play. The first frame starts the scene as any other run does.
    if (platform && bots) {
        Engine::Frame(*platform);
        platform->SetFastForward(true, options.seconds >= 0 ? options.seconds : std::numeric_limits<double>::infinity());
    }
    // A campaign lives through many scenes on a clock of its own: the local time at its start
    // plus the game time, so lives come back the same way in its replay.
    const int64_t clock = options.campaign > 0 && !options.replay.empty() ? s.replay.clockTicks : DateTime::Now().ticks;
    if (options.campaign > 0) SetNowSource([clock] { return DateTime{clock}.AddSeconds(Time::timeAsDouble()); });
    if (options.record.empty()) return true;
    Entity* o = CreateObject("SessionRecorder");
    auto* r = o->AddComponent<SessionRecorder>();
    r->file = options.record;
    r->seed = options.seed.value_or(0);
    r->level = options.level;
    // Named whole, so the recording replays from any folder.
    r->levelFile = options.levelFile.empty() ? "" : std::filesystem::absolute(options.levelFile).string();
    r->stock = options.stock;
    r->campaign = options.campaign;
    r->policy = options.autoplay;
    r->levelsDir = options.levelsDir.empty() ? "" : std::filesystem::absolute(options.levelsDir).string();
    r->clockTicks = clock;
    if (options.campaign > 0) KeepAcrossScenes(o);
    s.recorder = r;
    // A recording asked for and not made is a failed run, not a log line.
    return r->Open(error);
}

void StartCampaignBot(Session& s, const Options& options, bool touches) {
    auto* bot = CreateObject("CampaignBot")->AddComponent<CampaignBot>();
    bot->policy = options.autoplay;
    bot->seed = options.seed.value_or(0);
    bot->levels = options.campaign;
    bot->recorder = s.recorder;
    bot->touches = touches;
    s.campaign = bot;
}

void StartReplayer(Session& s) {
    Entity* o = CreateObject("SessionReplayer");
    auto* r = o->AddComponent<SessionReplayer>();
    r->recording = s.replay;
    r->campaign = s.replay.campaign > 0;
    if (r->campaign) KeepAcrossScenes(o);
    s.replayer = r;
}

bool StartAutoplayBot(Session& s, const Options& options, std::string& error) {
    if (!Find("Board")) {
        error = "--autoplay needs a level to play (--level N or --level-file FILE)";
        return false;
    }
    Entity* o = CreateObject("AutoplayBot");
    auto* bot = o->AddComponent<AutoplayBot>();
    bot->policy = options.autoplay;
    bot->seed = options.seed.value_or(0);
    // A picture of the end shows the result dialog once its stars and buttons are in.
    if (!options.screenshot.empty()) bot->lingerSeconds = 4.5;
    s.bot = bot;
    return true;
}

namespace {
int SessionResult(Session& s) {
    if (CampaignBot* campaign = s.campaign.get()) return FinishCampaign(*campaign, s.replayer.get());
    if (AutoplayBot* bot = s.bot.get(); bot && bot->result == "unsaved") return 3;
    if (AutoplayBot* bot = s.bot.get(); bot && (bot->stuck || !bot->finished)) return bot->stuck ? 5 : 0;
    if (SessionReplayer* r = s.replayer.get(); r && r->divergedTurn) return 4;
    return 0;
}
}  // namespace

int FinishSession(Session& s) {
    std::string lost;
    if (SessionRecorder* r = s.recorder.get()) {
        r->Close();
        lost = r->writeError;
    }
    const int rc = SessionResult(s);
    // A recording asked for and lost on the way is a failed run, not a silent one.
    if (lost.empty()) return rc;
    std::fprintf(stderr, "bakeshop: %s\n", lost.c_str());
    return rc != 0 ? rc : 1;
}
