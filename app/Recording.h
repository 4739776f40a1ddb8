#pragma once
// Recordings of a session: the seed and level, every touch with the frame it was applied in, and
// a hash of the board at the end of every turn. A replay feeds the touches back in on the same
// frames and stops at the first turn whose board differs.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"

class Board;

// A digest of what decides the rest of the game: every cell's piece and colour, the moves, the
// score and the targets left.
uint64_t BoardHash(const Board& board);

struct RecordedTouch {
    uint64_t frame = 0;
    engine::InputEvent event{};
};

struct Recording {
    uint64_t seed = 0;
    int level = 0;
    std::string levelFile;
    std::vector<RecordedTouch> touches;
    std::vector<std::pair<uint64_t, uint64_t>> turns;  // (frame, hash) at each turn end
    bool ended = false;
    uint64_t endHash = 0;

    bool Load(const std::string& file, std::string& error);
};

// Watches the board and the input and writes the recording as JSON lines.
class SessionRecorder : public engine::Component {
public:
    std::string file;
    uint64_t seed = 0;
    int level = 0;
    std::string levelFile;

    // Opens the file and writes the header; false with `error` saying why it cannot be written.
    // Start opens it if nobody did, so the fields above can be set first.
    bool Open(std::string& error);
    void Start() override;
    void Update() override;
    bool NeedsEveryFrame() const override { return false; }
    void OnDestroy() override;
    void Close();

private:
    std::ofstream out_;
    bool waiting_ = false;
    bool ended_ = false;
    int turns_ = 0;
};

// Queues the recorded touches on their frames and checks each turn's board.
class SessionReplayer : public engine::Component {
public:
    Recording recording;
    bool quitAtEnd = true;
    // Set once the replay has ended: the first turn that differed (0 when none did).
    bool done = false;
    int divergedTurn = 0;
    std::string message;

    void Update() override;
    bool NeedsEveryFrame() const override { return false; }

private:
    size_t nextTouch_ = 0;
    size_t nextTurn_ = 0;
    bool waiting_ = false;
    double lastProgress_ = 0;
    void End(int turn, const std::string& why);
};
