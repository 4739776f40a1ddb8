#pragma once
// Recordings of a session: the seed and level, every touch with the frame it was applied in, and
// a hash of the board at the end of every turn. A replay feeds the touches back in on the same
// frames and stops at the first turn whose board differs.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/BotStock.h"
#include "engine/Engine.h"
#include "engine/Files.h"

// The most a file of this kind may be when it is read.
inline constexpr engine::FileKind kRecordingFile{"recording", size_t{64} << 20};

class Board;

// What decides the rest of the game, as figures in a fixed order: every cell's piece kind, colour,
// cage and waffle, then the moves, the score, the targets left and the board's state. `into` is
// emptied first (its room is kept).
void BoardFigures(const Board& board, std::vector<int>& into);
// A digest of the same figures.
uint64_t BoardHash(const Board& board);

struct RecordedTouch {
    uint64_t frame = 0;
    engine::InputEvent event{};
};

// The rules a recording was played by: raised whenever the turn flow or its timing changes, so a
// recording of other rules is told apart from a real divergence.
inline constexpr int kRulesVersion = 2;

struct Recording {
    uint64_t seed = 0;
    int rules = 0;  // 0: the recording does not say (made before recordings named their rules)
    int level = 0;
    std::string levelFile;
    // The boosters the bot started with; recordings that do not say were made with 2 of each.
    BotStock stock = BotStock::Each(2);
    // A campaign: the levels to finish, the bot's policy, the level folder, the local clock at
    // the start (ticks), and the result line of every level played, in order.
    int campaign = 0;
    std::string policy, levelsDir;
    int64_t clockTicks = 0;
    std::vector<std::string> levelLines;
    std::vector<RecordedTouch> touches;
    std::vector<std::pair<uint64_t, uint64_t>> turns;  // (frame, hash) at each turn end
    bool ended = false;
    uint64_t endHash = 0;
    uint64_t endFrame = 0;  // the frame the level ended in

    bool Load(const std::string& file, std::string& error);
};

// Watches the board and the input and writes the recording as JSON lines.
class SessionRecorder : public engine::Component {
public:
    std::string file;
    uint64_t seed = 0;
    int level = 0;
    std::string levelFile;
    BotStock stock;
    int campaign = 0;
    std::string policy, levelsDir;
    int64_t clockTicks = 0;

    // Opens the file and writes the header; false with `error` saying why it cannot be written.
    // Start opens it if nobody did, so the fields above can be set first.
    bool Open(std::string& error);
    void Start() override;
    void Update() override;
    bool NeedsEveryFrame() const override { return false; }
    bool NeedsFrameAt(const engine::FrameAhead& frame) const override;
    void OnDestroy() override;
    void Close();
    // A campaign's result line of one level.
    void WriteLevel(const std::string& line);
    // Why the recording could not be written in full (a full disk, say); empty while it could.
    std::string writeError;

private:
    std::ofstream out_;
    // Notes the first failed write; the stream refuses every write after it.
    void CheckWrite();
    engine::Handle<Board> board_;  // the board being watched; a new one starts its own turns
    bool waiting_ = false;
    bool ended_ = false;
    int turns_ = 0;
};

// Queues the recorded touches on their frames and checks each turn's board.
class SessionReplayer : public engine::Component {
public:
    Recording recording;
    bool quitAtEnd = true;
    // A campaign goes on over many boards; its end is decided by the campaign, not by a board.
    bool campaign = false;
    // Set once the replay has ended: the first turn that differed (0 when none did).
    bool done = false;
    int divergedTurn = 0;
    std::string message;

    void Update() override;
    bool NeedsEveryFrame() const override { return false; }
    bool NeedsFrameAt(const engine::FrameAhead& frame) const override;

    void End(int turn, const std::string& why);

private:
    engine::Handle<Board> board_;
    size_t nextTouch_ = 0;
    size_t nextTurn_ = 0;
    bool waiting_ = false;
    double lastProgress_ = 0;
};
