#pragma once
// The campaign bot: plays the game from its first screen the way a player does. It taps the
// splash's start control, the map's button of the level to play, the level start dialog's play
// button, leaves the board to an autoplay bot, and on the result dialog taps continue (won) or
// replay (lost), level after level. One JSON line per level played goes to standard output.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"

class AutoplayBot;
class Board;
class SessionRecorder;
class SessionReplayer;

class CampaignBot : public engine::Component {
public:
    std::string policy = "greedy";
    uint64_t seed = 0;
    int levels = 1;            // levels to finish
    bool touches = true;       // false: only watch and report (a replay supplies the touches)
    bool quitAtEnd = true;     // print the lines and end the program
    double stuckAfter = 900;   // game seconds without a step forward
    engine::Handle<SessionRecorder> recorder;

    // The outcome.
    bool finished = false;
    int exitCode = 0;          // 0 when every level was finished
    std::string reason;        // why it stopped early
    int levelsFinished = 0;
    std::vector<std::string> lines;  // the result line of every level played

    void Awake() override;
    void Update() override;
    bool NeedsEveryFrame() const override { return false; }
    bool NeedsFrameAt(const engine::FrameAhead& frame) const override;

private:
    engine::Handle<Board> board_;
    engine::Handle<AutoplayBot> bot_;
    bool reported_ = false;  // the line of the board in play is out
    int startMoves_ = 0, lastMoveLeft_ = 0;
    int attempts_ = 0;
    double lastStep_ = 0;
    double waitUntil_ = 0;
    bool upPending_ = false;
    engine::Vector3 tapAt_{};
    int playTaps_ = 0;      // play presses on the same start dialog
    double mapSince_ = -1;  // when the map was first seen without the level's button
    engine::Handle<engine::Entity> lastTapped_;  // taps on it again are no step forward
    engine::Handle<engine::Entity> aimAt_;       // the thing about to be tapped, and where it was
    engine::Vector3 aimPoint_{};

    engine::Handle<engine::Entity> ad_;          // the full-screen ad last seen, while it lives
    engine::Handle<engine::Entity> transition_;  // the scene change's fade last seen, while it lives

    bool CloseFullScreenAd();
    // The scene's board, the full-screen ad and the fade of a scene change, as finding them by
    // name would answer, without looking through every object while the one found lives.
    Board* SceneBoard() const;
    engine::Entity* FullScreenAd();
    bool SceneChanging();

    bool Tap(engine::Entity* element);
    void Step();
    void OnBoard(Board& board);
    void Report(Board& board, const std::string& result);
    void End(int code, const std::string& why);
};

// The exit code of a campaign run: the campaign's own, or for a replay 4 when it diverged (a
// board's turn or a level's result line differs from the recording). Prints the replay's verdict.
int FinishCampaign(const CampaignBot& campaign, SessionReplayer* replayer);
