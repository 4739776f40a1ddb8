/*
 * Records a played game as a text file with one JSON object per line, and replays such a file
 * while checking that the board develops as it did. The recorder writes a header first, then
 * touches as the input observer reports them, and turn ends and level ends as its Update finds
 * them on the board. The replayer queues the touches by frame number and compares the frame and
 * board hash of a turn end with the recorded pair. Both take a turn end to be the moment
 * WaitingForTouch changes from false to true, and both use BoardHash, so a change to one side's
 * detection must be made on the other as well.
 */
#include "app/Recording.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/Files.h"

#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/Node.h"

using namespace engine;

namespace {

// These words are part of the file format, and TypeFromName must be able to read them back. Quit
// has a word here but not there, because the recorder leaves Quit out of the file.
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

// Leaves `t` as it was when the word is unknown, which Load reports as an error.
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

// The scene's board as `watched` names it, found again once the board it names is gone. True in
// `found` when it names a board it did not name before.
Board* WatchedBoard(Handle<Board>& watched, bool& found) {
    found = false;
    if (!watched) {
        Entity* o = Find("Board");
        watched = o ? o->GetComponent<Board>() : nullptr;
        // True only in the call that goes from no board to a board. While none exists, every call
        // looks again; both Update methods reset their per-board flags when they see it.
        found = static_cast<bool>(watched);
    }
    return watched.get();
}

// Game seconds a replay may wait for the next turn end once every touch has been played.
constexpr double kStallSeconds = 120;
// ... and at most this long while the recording says the game went on longer (a long cascade
// after the last move): the bots' own bound on a board that does not ask for a touch.
constexpr double kLongestStill = 600;
// The latest frame a recorded game may reach: more than two weeks of play at 60 frames a second.
constexpr uint64_t kLastFrame = 100'000'000;
// How far outside the screen a touch may be (a drag that leaves the window), in pixels.
constexpr float kTouchReach = 100'000;

// The limit itself passes: 100000 and -100000 are accepted, infinity and NaN are not.
bool TouchCanBe(float v) { return std::isfinite(v) && std::fabs(v) <= kTouchReach; }

std::string Hex(uint64_t v) {
    // Sixteen digits and the closing zero. Small values are padded, so 255 becomes
    // 00000000000000ff; Load reads the text back in base 16.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

// Lists four numbers per node in the board's own order, then seven for the whole board. BoardHash
// depends on this order and count, so adding or moving a figure makes the hashes in existing
// recordings differ.
void BoardFigures(const Board& board, std::vector<int>& into) {
    into.clear();
    for (const auto& handle : board.nodes) {
        const Node* n = handle.get();
        const Item* p = n ? n->item.get() : nullptr;
        // A missing node gives -1, -1, 0, 0, the same as a node with no item, cage or waffle, so
        // every place in the list still takes four numbers.
        into.insert(into.end(), {p ? ToInt(p->type) : -1, p ? p->color : -1, n && n->cage ? 1 : 0, n && n->waffle ? 1 : 0});
    }
    into.insert(into.end(), {board.moveLeft, board.score, board.target1Left, board.target2Left, board.target3Left,
                             board.target4Left, static_cast<int>(board.state)});
}

// Mixes in the figures one byte at a time, xor first and then a multiplication that wraps at 64
// bits, so the order of the figures counts as well as their values.
uint64_t BoardHash(const Board& board) {
    std::vector<int> figures;
    BoardFigures(board, figures);
    uint64_t h = 1469598103934665603ull;
    // Widening to 64 bits keeps the sign: -1 feeds in eight bytes of 0xff. Taking bytes by
    // shifting, lowest first, gives the same hash whatever the machine's byte order.
    for (const int64_t v : figures)
        for (int k = 0; k < 8; ++k) {
            h ^= static_cast<uint64_t>(v >> (8 * k)) & 0xff;
            h *= 1099511628211ull;
        }
    return h;
}

// Members are filled while the lines are read, and touches, turns and level lines are appended
// without clearing. Load into a fresh object, and do not use one for which this returned false: it
// may hold part of the file.
bool Recording::Load(const std::string& file, std::string& error) {
    auto bytes = engine::ReadFileOfKind(file, kRecordingFile, error);
    if (!bytes) return false;
    std::istringstream in(*bytes);
    std::string line;
    int number = 0;
    bool header = false;
    while (std::getline(in, line)) {
        // Counted before empty lines are skipped, so error messages give the line's real place in
        // the file.
        ++number;
        if (line.empty()) continue;
        // With exceptions turned off, bad text comes back as a discarded value, tested on the next
        // line.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = file + ":" + std::to_string(number) + ": not a JSON object";
            return false;
        }
        // Missing keys, values of the wrong type and hashes that are not hexadecimal all throw;
        // the catch below turns them into an error with file and line.
        try {
            // The first key found in this chain decides what kind of line it is. A line with none
            // of the five keys is skipped without an error.
            if (j.contains("recording")) {
                const std::string at = file + ":" + std::to_string(number) + ": ";
                // Only the format this build writes; a number is read only when it is a whole one
                // in range (1e308 is not a level).
                if (!j.at("recording").is_number_integer() || j.at("recording").get<int64_t>() != 1) {
                    error = at + "a recording of format " + j.at("recording").dump() + "; this build reads format 1";
                    return false;
                }
                // The level may be left out and then counts as 0. 100000 is accepted; 100001, -1
                // and 12.5 are refused.
                if (j.contains("level") && (!j.at("level").is_number_integer() || j.at("level").get<int64_t>() < 0 ||
                                            j.at("level").get<int64_t>() > 100000)) {
                    error = at + "\"level\" " + j.at("level").dump() + " is not a level number";
                    return false;
                }
                // A header without rules is still accepted; End adds a note to a divergence when
                // `rules` is 0.
                if (j.contains("rules")) {
                    if (!j.at("rules").is_number_integer() || j.at("rules").get<int64_t>() != kRulesVersion) {
                        error = at + "recorded with rules " + j.at("rules").dump() + ", this build plays rules " +
                                std::to_string(kRulesVersion);
                        return false;
                    }
                    rules = kRulesVersion;
                }
                // The seed is the one field the header must have besides the format; the ones read
                // below have defaults.
                seed = j.at("seed").get<uint64_t>();
                level = j.value("level", 0);
                levelFile = j.value("levelFile", std::string());
                if (j.contains("stock")) {
                    auto named = BotStock::Parse(j.at("stock").get<std::string>(), error);
                    if (!named) {
                        // Parse has put its reason in `error`; the file and line are added in
                        // front of it.
                        error = file + ":" + std::to_string(number) + ": " + error;
                        return false;
                    }
                    stock = *named;
                }
                campaign = j.value("campaign", 0);
                policy = j.value("policy", std::string());
                levelsDir = j.value("levelsDir", std::string());
                clockTicks = j.value("clock", int64_t{0});
                header = true;
            } else if (j.contains("campaignLevel")) {
                levelLines.push_back(j.at("campaignLevel").dump());
            } else if (j.contains("touch")) {
                RecordedTouch t;
                t.frame = j.at("frame").get<uint64_t>();
                if (!TypeFromName(j.at("touch").get<std::string>(), t.event.type)) {
                    error = file + ":" + std::to_string(number) + ": unknown touch";
                    return false;
                }
                // Both are required for back, pause and resume too; the recorder writes them with
                // every event.
                const double x = j.at("x").get<double>(), y = j.at("y").get<double>();
                t.event.x = static_cast<float>(x);
                t.event.y = static_cast<float>(y);
                // Tests the values after narrowing to float, since those are what the replay
                // queues.
                if (!TouchCanBe(t.event.x) || !TouchCanBe(t.event.y)) {
                    error = file + ":" + std::to_string(number) + ": a touch at (" + j.at("x").dump() + ", " +
                            j.at("y").dump() + ") lies beyond any screen";
                    return false;
                }
                // Several touches may share a frame, so 10, 10, 12 is fine, but 9 after 10 is
                // refused: the replayer walks the list with a single index and would queue the 9
                // too late.
                if (t.frame > kLastFrame || (!touches.empty() && t.frame < touches.back().frame)) {
                    error = file + ":" + std::to_string(number) + ": a touch at frame " + std::to_string(t.frame) +
                            (t.frame > kLastFrame ? " is past the last frame a game can reach (" + std::to_string(kLastFrame) + ")"
                                                  : " comes before the touch above it");
                    return false;
                }
                touches.push_back(t);
            } else if (j.contains("turn")) {
                const uint64_t frame = j.at("frame").get<uint64_t>();
                // Turn ends must be in frame order as well. The number under "turn" is not read; a
                // turn's place in the list is its number.
                if (frame > kLastFrame || (!turns.empty() && frame < turns.back().first)) {
                    error = file + ":" + std::to_string(number) + ": a turn end at frame " + std::to_string(frame) +
                            (frame > kLastFrame ? " is past the last frame a game can reach (" + std::to_string(kLastFrame) + ")"
                                                : " comes before the turn end above it");
                    return false;
                }
                turns.emplace_back(frame, std::stoull(j.at("hash").get<std::string>(), nullptr, 16));
            } else if (j.contains("end")) {
                // Whether the level was won or lost is not read, only the board's hash. A later
                // end line replaces an earlier one, as in a campaign with several boards.
                ended = true;
                endHash = std::stoull(j.at("hash").get<std::string>(), nullptr, 16);
                // The frame is optional here and is used only to decide how long a stalled replay
                // may wait.
                if (auto f = j.find("frame"); f != j.end() && f->is_number_unsigned()) endFrame = f->get<uint64_t>();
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
    // A replay passes only by matching recorded boards; one with none would pass unchecked.
    if (turns.empty() && !ended) {
        error = file + " holds no turn end and no level end, so a replay would check nothing";
        return false;
    }
    return true;
}

// ---- recorder -------------------------------------------------------------------------------

bool SessionRecorder::Open(std::string& error) {
    // A second call does nothing, so a caller may open the file early to get the error, and Start
    // will not write another header.
    if (out_.is_open()) return true;
    // A pipe without a reader (or a device) would hold the game at the open; only files are written.
    if (struct stat st {}; ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) &&
                          !S_ISCHR(st.st_mode)) {
        // Folders pass this test so that they get their own message below; character devices pass
        // and are written to.
        error = "the recording " + file + " cannot be written: it is not a regular file";
        return false;
    }
    // From here on, whatever a file of that name held is gone.
    out_.open(file, std::ios::trunc);
    if (!out_) {
        std::error_code ec;
        const std::filesystem::path path(file);
        // A bare file name has no parent path, so the current folder is the one looked up.
        const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
        error = "the recording " + file + " cannot be written: " +
                (std::filesystem::is_directory(path, ec)    ? "it is a folder"
                 : !std::filesystem::is_directory(folder, ec) ? "the folder " + folder.string() + " does not exist"
                                                              : std::string(std::strerror(errno)));
        return false;
    }
    Json header{{"recording", 1}, {"rules", kRulesVersion}, {"seed", seed}, {"level", level}, {"levelFile", levelFile},
                {"stock", stock.Name()}};
    // Left out for a single game; Load then uses 0, empty texts and 0.
    if (campaign > 0) {
        header["campaign"] = campaign;
        header["policy"] = policy;
        header["levelsDir"] = levelsDir;
        header["clock"] = clockTicks;
    }
    // Written before the observer is set, so no touch can come ahead of the header.
    out_ << header.dump() << '\n';
    CheckWrite();
    // The observer holds a handle instead of `this`: once the recorder is gone the handle gives
    // null and the event is ignored.
    Handle<SessionRecorder> self(this);
    Input::SetObserver([self](uint64_t frame, const InputEvent& e) {
        SessionRecorder* r = self.get();
        // A Quit line would make the file unreadable, since TypeFromName does not know the word.
        if (!r || !r->out_ || e.type == InputEvent::Type::Quit) return;
        Json line{{"touch", TypeName(e.type)}, {"frame", frame}, {"x", e.x}, {"y", e.y}};
        r->out_ << line.dump() << '\n';
        r->CheckWrite();
    });
    return true;
}

void SessionRecorder::CheckWrite() {
    // Writes are buffered: most failures show when a buffer goes out, so the state is read after
    // every write (a flag test, nothing more) and once more when the file is closed.
    if (out_ || !writeError.empty()) return;
    // Saved before the message is built, because building strings may change errno. Only the first
    // failure is kept, and with errno 0 the reason is left off.
    const int why = errno;
    writeError = "the recording " + file + " could not be written" + (why ? std::string(": ") + std::strerror(why) : std::string());
}

void SessionRecorder::Start() {
    std::string error;
    // A file that cannot be opened is only logged here; the game still goes on.
    if (!Open(error)) Log::Info(error);
}

void SessionRecorder::WriteLevel(const std::string& line) {
    if (!out_) return;
    // The text is parsed first so that it is nested as an object and not as a quoted string.
    Json j{{"campaignLevel", Json::parse(line, nullptr, false)}, {"frame", Time::frameCount()}};
    out_ << j.dump() << '\n';
    // Flushed so that finished levels are in the file even if the program later stops abruptly.
    out_.flush();
    CheckWrite();
}

// A board to find, or one that ended or began or stopped waiting for a touch.
bool SessionRecorder::NeedsFrameAt(const FrameAhead&) const {
    const Board* board = board_.get();
    // Asked before `ended_`, which belongs to the old board: after a finished level, Update must
    // still find the next one.
    if (!board) return true;
    if (!out_ || ended_) return false;
    // These are the changes on which Update writes a line or moves `waiting_`; a new case there
    // needs a matching one here.
    return board->result != Board::LevelResult::PLAYING || board->WaitingForTouch() != waiting_;
}

void SessionRecorder::Update() {
    bool found = false;
    Board* board = WatchedBoard(board_, found);
    // A new board starts a new level. `turns_` is not reset, so turn numbers run on from board to
    // board.
    if (found) ended_ = waiting_ = false;
    if (!board || !out_ || ended_) return;
    // Tested before the turn end, so a decided board gets an end line and no further turn line;
    // `ended_` keeps it from being written again in later frames.
    if (board->result != Board::LevelResult::PLAYING) {
        ended_ = true;
        Json line{{"end", board->result == Board::LevelResult::WON ? "won" : "lost"},
                  {"frame", Time::frameCount()},
                  {"hash", Hex(BoardHash(*board))}};
        out_ << line.dump() << '\n';
        out_.flush();
        CheckWrite();
        return;
    }
    const bool waiting = board->WaitingForTouch();
    // Only the change counts: for waiting values of no, yes, yes, no, yes in five frames, turns
    // are written in the second and the fifth.
    if (waiting && !waiting_) {
        Json line{{"turn", ++turns_}, {"frame", Time::frameCount()}, {"hash", Hex(BoardHash(*board))}};
        out_ << line.dump() << '\n';
        CheckWrite();
    }
    // Also stored when false; otherwise the next turn end would not show as a change.
    waiting_ = waiting;
}

void SessionRecorder::Close() {
    if (out_.is_open()) {
        // The observer goes first, so no touch is written to a file being closed. A second Close
        // finds the file closed and does nothing.
        Input::SetObserver(nullptr);
        out_.flush();
        CheckWrite();
        out_.close();
        // Closing can fail too when it writes out what is left, so the state is read once more.
        CheckWrite();
    }
}

void SessionRecorder::OnDestroy() { Close(); }

// ---- replayer -------------------------------------------------------------------------------

void SessionReplayer::End(int turn, const std::string& why) {
    // Turn 0 means the replay passed; any other value is the turn, counted from 1, at which it
    // diverged. `done` stops Update from then on.
    done = true;
    divergedTurn = turn;
    message = why;
    // Without a rules version the recording may come from a build whose turns ran differently.
    if (turn && recording.rules == 0)
        message += " (the recording names no rules version: it may have been made by an earlier build, with other rules)";
    // A campaign's replay ends when the campaign does; only a divergence cuts it short.
    if (!quitAtEnd || (campaign && turn == 0)) return;
    // A divergence goes to standard error, success to standard output as a JSON line.
    if (turn) std::fprintf(stderr, "bakeshop: %s\n", message.c_str());
    else std::printf("{\"replay\":\"ok\",\"turns\":%zu}\n", recording.turns.size());
    std::fflush(stdout);
    Input::Queue({InputEvent::Type::Quit, 0, 0});
}

// A touch due, a board to find or that changed, or the patience with a stalled replay running out.
bool SessionReplayer::NeedsFrameAt(const FrameAhead& frame) const {
    if (done) return false;
    // The same test as in Update: a touch recorded for frame 51 needs frame 50 to run.
    if (nextTouch_ < recording.touches.size() && recording.touches[nextTouch_].frame <= frame.number + 1) return true;
    const Board* board = board_.get();
    if (!board) return true;
    // In a single game the end must be judged at once. A campaign only needs one more frame, to
    // clear `waiting_`.
    if (board->result != Board::LevelResult::PLAYING) return !campaign || waiting_;
    if (board->WaitingForTouch() != waiting_) return true;
    const uint64_t due = nextTurn_ < recording.turns.size() ? recording.turns[nextTurn_].first
                         : recording.ended                  ? recording.endFrame
                                                            : 0;
    const double still = frame.time - lastProgress_;
    // Must stay the same as the stall test in Update, or the frame that should end a stalled
    // replay might not be asked for.
    return nextTouch_ == recording.touches.size() && still > kStallSeconds && (frame.number > due || still > kLongestStill);
}

void SessionReplayer::Update() {
    if (done) return;
    // Touches go in one frame ahead: the frame they were applied in sees them.
    const uint64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    // A touch recorded in frame 51 is queued during frame 50. The loop takes all that are due, and
    // each one restarts the waiting time.
    while (nextTouch_ < recording.touches.size() && recording.touches[nextTouch_].frame <= frame + 1) {
        Input::Queue(recording.touches[nextTouch_++].event);
        lastProgress_ = now;
    }

    bool found = false;
    Board* board = WatchedBoard(board_, found);
    // The turn expected next, counted from 1. It is fixed before `nextTurn_` moves on, so messages
    // below name the turn being compared.
    const int turn = static_cast<int>(nextTurn_) + 1;
    if (!board) {
        // No level to play: the recorded turns can never come (a campaign's map taps keep it going).
        if (now - lastProgress_ > kStallSeconds)
            End(turn, "replay diverges at turn " + std::to_string(turn) + ": no board appeared in " +
                          std::to_string(static_cast<int>(kStallSeconds)) + " s of game time");
        return;
    }
    // The recorder does the same, so a new board's first wait counts as a turn end on both sides.
    if (found) waiting_ = false;
    // A level's end is not compared in a campaign: Load keeps only the last end line. The turn
    // ends of the next board carry on the check.
    if (campaign && board->result != Board::LevelResult::PLAYING) {
        waiting_ = false;
        return;
    }
    if (board->result != Board::LevelResult::PLAYING) {
        // With ten turns recorded and seven seen, `turn` is 8 and the replay diverges there. With
        // none left over, the final hash is compared if the recording has one; otherwise the
        // matched turns are enough.
        if (nextTurn_ < recording.turns.size())
            End(turn, "replay diverges at turn " + std::to_string(turn) + ": the level ended early");
        else if (recording.ended && BoardHash(*board) != recording.endHash)
            End(turn, "replay diverges at turn " + std::to_string(turn) + ": the final board differs");
        else
            End(0, "");
        return;
    }
    const bool waiting = board->WaitingForTouch();
    // The frame of the next recorded event: the next turn, else the level's end, else 0, which no
    // longer holds back the stall test.
    const uint64_t due = nextTurn_ < recording.turns.size() ? recording.turns[nextTurn_].first
                         : recording.ended                  ? recording.endFrame
                                                            : 0;
    const double still = now - lastProgress_;
    // If the last touch or turn end was at second 100, the replay gives up just after second 220
    // once the due frame has passed, and just after 700 even if it has not.
    if (nextTouch_ == recording.touches.size() && still > kStallSeconds && (frame > due || still > kLongestStill)) {
        End(turn, "replay diverges at turn " + std::to_string(turn) +
                      ": the touches ran out and the board never reached the recorded turn end");
        return;
    }
    if (waiting && !waiting_) {
        // A turn end counts as progress and restarts the waiting time, like a touch.
        lastProgress_ = now;
        // The board waits more often than was recorded. That is a pass if the recording simply
        // stops, but a divergence if it says the level ended.
        if (nextTurn_ >= recording.turns.size()) {
            if (!recording.ended) End(0, "");  // the recording stopped before the level ended
            else End(turn, "replay diverges at turn " + std::to_string(turn) + ": the recorded game had ended");
            return;
        }
        auto [recordedFrame, hash] = recording.turns[nextTurn_++];
        // The right board in the wrong frame also counts as a divergence, because the later
        // touches are tied to frame numbers.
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
    // Reached only while the replay goes on; the next frame compares against it to find a change.
    waiting_ = waiting;
}
