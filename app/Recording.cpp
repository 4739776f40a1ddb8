#include "app/Recording.h"

#include <cstdio>

#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/Node.h"

using namespace engine;

namespace {

const char* TypeName(InputEvent::Type t) {
    switch (t) {
        case InputEvent::Type::PointerDown: return "down";
        case InputEvent::Type::PointerMove: return "move";
        case InputEvent::Type::PointerUp: return "up";
        case InputEvent::Type::Back: return "back";
        case InputEvent::Type::Pause: return "pause";
        case InputEvent::Type::Resume: return "resume";
        case InputEvent::Type::Quit: return "quit";
        case InputEvent::Type::Wheel: return "wheel";
    }
    return "?";
}

bool TypeFromName(const std::string& name, InputEvent::Type& t) {
    static const std::pair<const char*, InputEvent::Type> kTypes[] = {
        {"down", InputEvent::Type::PointerDown}, {"move", InputEvent::Type::PointerMove},
        {"up", InputEvent::Type::PointerUp},     {"back", InputEvent::Type::Back},
        {"pause", InputEvent::Type::Pause},      {"resume", InputEvent::Type::Resume},
        {"wheel", InputEvent::Type::Wheel}};
    for (auto& [n, v] : kTypes)
        if (name == n) {
            t = v;
            return true;
        }
    return false;
}

Board* TheBoard() {
    static Handle<Board> board;  // found again once the board it names is gone
    if (!board) {
        GameObject* o = Find("Board");
        board = o ? o->GetComponent<Board>() : nullptr;
    }
    return board.get();
}

// Game seconds a replay may wait for the next turn end once every touch has been played.
constexpr double kStallSeconds = 120;

std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

uint64_t BoardHash(const Board& board) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int64_t v) {
        for (int k = 0; k < 8; ++k) {
            h ^= static_cast<uint64_t>(v >> (8 * k)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    for (const auto& handle : board.nodes) {
        const Node* n = handle.get();
        const Item* p = n ? n->item.get() : nullptr;
        mix(p ? ToInt(p->type) : -1);
        mix(p ? p->color : -1);
        mix(n && n->cage ? 1 : 0);
        mix(n && n->waffle ? 1 : 0);
    }
    for (int v : {board.moveLeft, board.score, board.target1Left, board.target2Left, board.target3Left,
                  board.target4Left, static_cast<int>(board.state)})
        mix(v);
    return h;
}

bool Recording::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the recording " + file;
        return false;
    }
    std::string line;
    int number = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = file + ":" + std::to_string(number) + ": not a JSON object";
            return false;
        }
        try {
            if (j.contains("recording")) {
                seed = j.at("seed").get<uint64_t>();
                level = j.value("level", 0);
                levelFile = j.value("levelFile", std::string());
                header = true;
            } else if (j.contains("touch")) {
                RecordedTouch t;
                t.frame = j.at("frame").get<uint64_t>();
                if (!TypeFromName(j.at("touch").get<std::string>(), t.event.type)) {
                    error = file + ":" + std::to_string(number) + ": unknown touch";
                    return false;
                }
                t.event.x = j.at("x").get<float>();
                t.event.y = j.at("y").get<float>();
                touches.push_back(t);
            } else if (j.contains("turn")) {
                turns.emplace_back(j.at("frame").get<uint64_t>(), std::stoull(j.at("hash").get<std::string>(), nullptr, 16));
            } else if (j.contains("end")) {
                ended = true;
                endHash = std::stoull(j.at("hash").get<std::string>(), nullptr, 16);
            }
        } catch (const std::exception& e) {
            error = file + ":" + std::to_string(number) + ": " + e.what();
            return false;
        }
    }
    if (!header) {
        error = file + " is not a recording (no header line)";
        return false;
    }
    return true;
}

// ---- recorder -------------------------------------------------------------------------------

void SessionRecorder::Start() {
    out_.open(file, std::ios::trunc);
    if (!out_) {
        Log::Info("cannot write the recording ", file);
        return;
    }
    Json header{{"recording", 1}, {"seed", seed}, {"level", level}, {"levelFile", levelFile}};
    out_ << header.dump() << '\n';
    Handle<SessionRecorder> self(this);
    Input::SetObserver([self](uint64_t frame, const InputEvent& e) {
        SessionRecorder* r = self.get();
        if (!r || !r->out_ || e.type == InputEvent::Type::Quit) return;
        Json line{{"touch", TypeName(e.type)}, {"frame", frame}, {"x", e.x}, {"y", e.y}};
        r->out_ << line.dump() << '\n';
    });
}

void SessionRecorder::Update() {
    Board* board = TheBoard();
    if (!board || !out_ || ended_) return;
    if (board->result != Board::LevelResult::PLAYING) {
        ended_ = true;
        Json line{{"end", board->result == Board::LevelResult::WON ? "won" : "lost"},
                  {"frame", Time::frameCount()},
                  {"hash", Hex(BoardHash(*board))}};
        out_ << line.dump() << '\n';
        out_.flush();
        return;
    }
    const bool waiting = board->WaitingForTouch();
    if (waiting && !waiting_) {
        Json line{{"turn", ++turns_}, {"frame", Time::frameCount()}, {"hash", Hex(BoardHash(*board))}};
        out_ << line.dump() << '\n';
    }
    waiting_ = waiting;
}

void SessionRecorder::Close() {
    if (out_.is_open()) {
        Input::SetObserver(nullptr);
        out_.close();
    }
}

void SessionRecorder::OnDestroy() { Close(); }

// ---- replayer -------------------------------------------------------------------------------

void SessionReplayer::End(int turn, const std::string& why) {
    done = true;
    divergedTurn = turn;
    message = why;
    if (!quitAtEnd) return;
    if (turn) std::fprintf(stderr, "bakeshop: %s\n", why.c_str());
    else std::printf("{\"replay\":\"ok\",\"turns\":%zu}\n", recording.turns.size());
    std::fflush(stdout);
    Input::Queue({InputEvent::Type::Quit, 0, 0});
}

void SessionReplayer::Update() {
    if (done) return;
    // Touches go in one frame ahead: the frame they were applied in sees them.
    const uint64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    while (nextTouch_ < recording.touches.size() && recording.touches[nextTouch_].frame <= frame + 1) {
        Input::Queue(recording.touches[nextTouch_++].event);
        lastProgress_ = now;
    }

    Board* board = TheBoard();
    if (!board) return;
    const int turn = static_cast<int>(nextTurn_) + 1;
    if (board->result != Board::LevelResult::PLAYING) {
        if (nextTurn_ < recording.turns.size())
            End(turn, "replay diverges at turn " + std::to_string(turn) + ": the level ended early");
        else if (recording.ended && BoardHash(*board) != recording.endHash)
            End(turn, "replay diverges at turn " + std::to_string(turn) + ": the final board differs");
        else
            End(0, "");
        return;
    }
    const bool waiting = board->WaitingForTouch();
    if (nextTouch_ == recording.touches.size() && now - lastProgress_ > kStallSeconds) {
        End(turn, "replay diverges at turn " + std::to_string(turn) +
                      ": the touches ran out and the board never reached the recorded turn end");
        return;
    }
    if (waiting && !waiting_) {
        lastProgress_ = now;
        if (nextTurn_ >= recording.turns.size()) {
            if (!recording.ended) End(0, "");  // the recording stopped before the level ended
            else End(turn, "replay diverges at turn " + std::to_string(turn) + ": the recorded game had ended");
            return;
        }
        auto [recordedFrame, hash] = recording.turns[nextTurn_++];
        if (BoardHash(*board) != hash || recordedFrame != frame) {
            End(turn, "replay diverges at turn " + std::to_string(turn) + " (frame " + std::to_string(frame) +
                          ", recorded frame " + std::to_string(recordedFrame) + ")");
            return;
        }
        // A recording that stops before the level is decided ends with its last turn.
        if (nextTurn_ == recording.turns.size() && nextTouch_ == recording.touches.size() && !recording.ended) {
            End(0, "");
            return;
        }
    }
    waiting_ = waiting;
}
