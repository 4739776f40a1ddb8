#pragma once
// Bots that play a level through the touch path a player uses, and whole bot games for tests,
// benchmarks and the level lab.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/BotStock.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessPlatform.h"

class Board;
class Item;

// One swap a bot may make: the cell it presses and the neighbour it drags to.
struct BotSwap {
    int fromRow = 0, fromColumn = 0, toRow = 0, toColumn = 0;
    int rank = 0;  // what the greedy policy wants most: combinations, then breakers, then size
    // Which end a finger may press: a tutorial lesson may teach the swap from one end only.
    bool fromMayPress = true, toMayPress = true;
};

// Every swap the board would accept right now, as seen from the pieces on it.
std::vector<BotSwap> AcceptedSwaps(const Board& board);

// A bot: presses a piece, drags it onto the chosen neighbour, releases, and waits for the board.
class AutoplayBot : public engine::Component {
public:
    // "random", "greedy", or a player between the two: the share of moves chosen greedily ("0.6")
    std::string policy = "random";
    uint64_t seed = 0;
    bool quitAtEnd = true;           // print the result line and end the program
    double stuckAfter = 600;         // game seconds without the board asking for a touch
    double lingerSeconds = 0;        // game seconds to stay on the result dialog before ending
    // How often an idle turn spends a booster instead of swapping (1 in n; 0 never).
    int boosterEvery = 5;

    // Filled in once the level is decided.
    bool finished = false;
    bool stuck = false;
    // "won", "lost", "no-moves" (waiting for a swap with none possible), "stuck" (the board
    // never came back to waiting for a touch), "refused" (every swap the bot sees was tried and
    // refused on this very board) or "broken-board" (a turn ended with the board out of order)
    std::string result;
    std::string reason;  // why a game that was not won or lost ended, for people
    int movesUsed = 0;
    int decidedMoveLeft = 0;

    void Start() override;
    void Update() override;
    bool NeedsEveryFrame() const override { return false; }
    bool NeedsFrameAt(const engine::FrameAhead& frame) const override;
    double QuietUntil(const engine::FrameAhead& frame) const override;
    std::string ResultLine() const;

private:
    enum class Step { Idle, Pressed, Dragged } step_ = Step::Idle;
    engine::RandomGenerator random_;
    double greedyShare_ = -1;  // a player between the bots: the chance that a move is greedy
    engine::Handle<Board> board_;
    Board* TheBoard();
    BotSwap chosen_{};
    // Swaps made on the board as it stood then (its BoardFigures) that left it as it was (swung
    // back or missed): a bot never makes them again on that board.
    std::vector<int> triedOn_;
    std::vector<int> seen_;  // the board as it stands, the room kept between looks
    bool triedAny_ = false;
    std::vector<BotSwap> refused_;
    void NoteBoard(const Board& board);
    bool WasRefused(const BotSwap& swap) const;
    int startMoves_ = 0;
    double lastTouchWanted_ = 0;
    double wallStart_ = 0;
    double wallMs_ = 0;
    double finishedAt_ = 0;
    void Finish(const std::string& outcome, const std::string& why = "");
    static engine::Vector3 ScreenOfCell(const Board& board, int row, int column);
    // Booster use through the bar and the board, as taps (AutoplayBooster.cpp).
    std::vector<engine::Vector3> taps_;
    bool tapDown_ = false;
    bool TryBooster(Board& board);
    // Taps what an armed booster still needs (or its button, to put it back); false when none is armed.
    bool FinishArmedBooster(Board& board);
    int armedRetries_ = 0;
    void QueuePieceTaps(std::vector<Item*> pieces, size_t wanted);
    bool RunTaps();
    // A tutorial lesson's page with a button (next, skip, got it) is tapped away, as a player would.
    bool TapLessonButton();
};

// Sets the in-level booster stocks to what `stock` names (fresh leaves the save's own), in memory
// (a use saves them), and shows them on the bar if it is up (AutoplayBooster.cpp). A replay starts
// with the stock its recording was made with, so both tap the same bar.
void GiveBotStock(const BotStock& stock);

// One game played headless from the opening of the play scene to its end (tests, benchmarks).
struct BotGame {
    std::string result;  // as AutoplayBot::result, or "" when the time ran out first
    std::string reason;  // as AutoplayBot::reason
    int score = 0, stars = 0, movesUsed = 0, moveLeft = 0;
    int targetsLeft[4] = {};  // what each target slot still needed when the game ended
    double gameSeconds = 0;
    uint64_t frames = 0;     // the game's frames, passed over or run
    uint64_t framesRun = 0;  // of those, the frames run (the others had nothing to do)
    int divergedTurn = 0;  // replays: the first turn whose board differed
    bool counterLeak = false;  // the board's counters did not all return to zero
    bool playable = true;      // false: the level could not be loaded or built
};
// The engine's resources and components must be set up and a data folder chosen. `levelFile`
// wins over `level`; with `recordTo` the game is recorded there. Nothing is drawn, so effects that
// are only looks are left out, unless `asIfDrawn` asks for them; the game is the same either way.
// The bot starts with the boosters `stock` names.
BotGame PlayWithBot(const std::string& levelFile, int level, const std::string& policy, uint64_t seed,
                    const std::string& recordTo = "", double maxGameSeconds = 3600, bool asIfDrawn = false,
                    const BotStock& stock = {});
BotGame ReplayRecording(const std::string& recording, double maxGameSeconds = 3600, bool asIfDrawn = false);
