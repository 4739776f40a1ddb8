// The autoplay bots. They look only at the pieces on the board, pick a swap the rules accept and
// play it with the same press, drag and release a player's finger makes.
#include "app/Autoplay.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/Recording.h"
#include "engine/Files.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/Lesson.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "progress/Configure.h"

using namespace engine;

namespace {

constexpr double kNoMoveGrace = 10.0;

double WallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The run key of a cell no run can pass through (no piece, or one that never matches).
constexpr int kNoRun = std::numeric_limits<int>::min();

// What a bot can see of one cell.
struct Seen {
    bool piece = false, movable = false, matchable = false;
    int color = 0;
    int key = kNoRun;  // the colour, for a piece a run may pass through
    // Its kind, as the combinations and the breakers set off ask about it.
    bool cookie = false, breaker = false, rainbow = false;
    // How many cells in a row, from this one on, share its run key, looking left, right, up and
    // down (itself included); 0 on the border.
    std::array<int, 4> stretch{};
};

// The board with a border of empty cells all round, so a walk along a line stops at the edge
// without asking where the edge is.
struct View {
    int rows = 0, columns = 0;
    std::vector<Seen> cells;
    enum Way { Left, Right, Up, Down };  // the order of Seen::stretch
    int index(int i, int j) const { return (i + 1) * (columns + 2) + (j + 1); }
    Seen& at(int i, int j) { return cells[static_cast<size_t>(index(i, j))]; }
    bool inside(int i, int j) const { return i >= 0 && j >= 0 && i < rows && j < columns; }
};

View Look(const Board& board) {
    View v;
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level) return v;
    v.rows = level->row;
    v.columns = level->column;
    v.cells.assign(static_cast<size_t>((v.rows + 2) * (v.columns + 2)), Seen{});
    for (int i = 0; i < v.rows; ++i)
        for (int j = 0; j < v.columns; ++j) {
            Node* n = board.GetNode(i, j);
            Item* p = n ? n->item.get() : nullptr;
            if (!p) continue;
            Seen& s = v.at(i, j);
            s.piece = true;
            s.movable = p->Movable();
            s.matchable = p->Matchable() && !p->destroying;
            s.color = p->color;
            s.key = s.matchable ? s.color : kNoRun;
            s.cookie = p->IsCookie();
            s.breaker = Item::IsBreaker(p->type);
            s.rainbow = p->type == ITEM_TYPE::COOKIE_RAINBOW;
        }
    // A cell's stretch is 1 more than its neighbour's when they share a key.
    const int stride = v.columns + 2;
    auto from = [&](int k, int before, View::Way way) {
        Seen& at = v.cells[static_cast<size_t>(k)];
        const Seen& prior = v.cells[static_cast<size_t>(k + before)];
        at.stretch[way] = at.key == prior.key ? prior.stretch[way] + 1 : 1;
    };
    for (int i = 0; i < v.rows; ++i) {
        for (int j = 0; j < v.columns; ++j) from(v.index(i, j), -1, View::Left);
        for (int j = v.columns - 1; j >= 0; --j) from(v.index(i, j), 1, View::Right);
    }
    for (int j = 0; j < v.columns; ++j) {
        for (int i = 0; i < v.rows; ++i) from(v.index(i, j), -stride, View::Up);
        for (int i = v.rows - 1; i >= 0; --i) from(v.index(i, j), stride, View::Down);
    }
    return v;
}

// The swap of the pieces in cells `at` and `other` (neighbours) as the runs see it: only those
// two cells change, so a walk from either of them, along a line, over the cells beyond reads the
// board as it was, up to the other one of the pair.
struct SwapLook {
    const View& v;
    int at, other;
    bool sameKey;  // both pieces run alike: the swap changes no key at all

    // The cells beyond `at` one way (step, way) that would share `key` after the swap. Counted
    // without branches: whether colours agree is as good as random.
    int Beyond(int key, int step, View::Way way) const {
        const int next = at + step;
        const Seen& cell = v.cells[static_cast<size_t>(next)];
        const int counts = (next != other || sameKey) & (cell.key == key);
        return counts * cell.stretch[way];
    }
    // Length of the straight run through `at`, with key `key` in it, along a row or a column.
    int Run(int key, bool across) const {
        if (key == kNoRun) return 0;
        const int stride = v.columns + 2;
        return across ? 1 + Beyond(key, 1, View::Right) + Beyond(key, -1, View::Left)
                      : 1 + Beyond(key, stride, View::Down) + Beyond(key, -stride, View::Up);
    }
};

bool PlainOrSpecial(const Seen& s) { return s.cookie || s.breaker || s.rainbow; }

// How much a combination of the two pieces is worth to the greedy bot; 0 when they make none.
int CombinationRank(const Seen& a, const Seen& b) {
    const bool ra = a.rainbow, rb = b.rainbow;
    if (ra && rb) return 5000;
    if ((ra && b.breaker) || (rb && a.breaker)) return 4500;
    if ((ra && PlainOrSpecial(b)) || (rb && PlainOrSpecial(a))) return 4000;
    if (a.breaker && b.breaker) return 3500;
    return 0;
}

// What the swap's runs through one of its cells would clear, with `piece` moved into it: pieces
// counted once, breakers made and set off.
int RunRank(const SwapLook& look, const Seen& piece, int& pieces) {
    const int across = look.Run(piece.key, true), down = look.Run(piece.key, false);
    int rank = 0;
    if (across >= 3) pieces += across, rank += across >= 4 ? 200 : 0;
    if (down >= 3) pieces += down, rank += down >= 4 ? 200 : 0;
    if (across >= 3 && down >= 3) rank += 300;
    if ((across >= 3 || down >= 3) && piece.breaker) rank += 100;
    return rank;
}

bool LessonAllows(const Board& board, int row, int column, SWAP_DIRECTION direction) {
    Node* n = board.GetNode(row, column);
    Item* p = n ? n->item.get() : nullptr;
    return p && p->CheckHelpSwapable(direction);
}

}  // namespace

std::vector<BotSwap> AcceptedSwaps(const Board& board) {
    View v = Look(board);
    const Configure* settings = Configure::instance.get();
    const bool checkSwap = settings ? settings->checkSwap : true;
    std::vector<BotSwap> swaps;
    swaps.reserve(static_cast<size_t>(std::max(0, 2 * v.rows * v.columns)));  // at most two a cell
    // A lesson that accepts one swap which matches nothing (the board moved on since the lesson was
    // drawn) is still made, as a player would: it swings back and the lesson ends.
    std::vector<BotSwap> taughtWithoutMatch;
    bool lessonRefuses = false;
    const bool lesson = Lesson::Running() != nullptr;
    for (int i = 0; i < v.rows; ++i)
        for (int j = 0; j < v.columns; ++j) {
            const int next[2][2] = {{i, j + 1}, {i + 1, j}};
            for (const auto& n : next) {
                const int ni = n[0], nj = n[1];
                if (!v.inside(ni, nj)) continue;
                const Seen &a = v.at(i, j), &b = v.at(ni, nj);
                if (!a.piece || !b.piece || !a.movable || !b.movable) continue;
                BotSwap s{i, j, ni, nj, 0};
                // A running lesson accepts only the swap it shows; without one either piece may be pressed.
                const bool across = nj != j;
                if (lesson) {
                    s.fromMayPress = LessonAllows(board, i, j, across ? SWAP_DIRECTION::RIGHT : SWAP_DIRECTION::BOTTOM);
                    s.toMayPress = LessonAllows(board, ni, nj, across ? SWAP_DIRECTION::LEFT : SWAP_DIRECTION::TOP);
                }
                if (!s.fromMayPress && !s.toMayPress) {
                    lessonRefuses = true;
                    continue;
                }
                if (int combo = CombinationRank(a, b)) {
                    s.rank = combo;
                    swaps.push_back(s);
                    continue;
                }
                const int from = v.index(i, j), to = v.index(ni, nj);
                const bool sameKey = a.key == b.key;
                int pieces = 0;
                int rank = RunRank(SwapLook{v, from, to, sameKey}, b, pieces) +
                           RunRank(SwapLook{v, to, from, sameKey}, a, pieces);
                if (pieces == 0 && checkSwap) {
                    if (lesson) taughtWithoutMatch.push_back(s);  // only a lesson ever refuses a swap
                    continue;
                }
                s.rank = rank + pieces;
                swaps.push_back(s);
            }
        }
    if (swaps.empty() && lessonRefuses) return taughtWithoutMatch;
    return swaps;
}

Board* AutoplayBot::TheBoard() {
    if (!board_) {
        Entity* object = Find("Board");
        board_ = object ? object->GetComponent<Board>() : nullptr;
        // A bot's game is checked at every turn end, in any build: a broken board ends it.
        if (Board* board = board_.get()) board->checkTurnEnds = true;
    }
    return board_.get();
}

Vector3 AutoplayBot::ScreenOfCell(const Board& board, int row, int column) {
    Node* n = board.GetNode(row, column);
    Vector3 world = n && n->item ? n->item->entity()->position() : Vector3{};
    return Camera::main().WorldToScreenPoint(world);
}

void AutoplayBot::Start() {
    TheBoard();  // its turn ends are checked from now on
    random_.Seed(seed * 0x9E3779B97F4A7C15ull + 0xB07);
    if (policy != "random" && policy != "greedy") {
        char* end = nullptr;
        const double share = std::strtod(policy.c_str(), &end);
        if (end && !*end && share >= 0 && share <= 1) greedyShare_ = share;
    }
    wallStart_ = WallMs();
    lastTouchWanted_ = Time::timeAsDouble();
    if (const LevelLoader* level = LevelLoader::instance.get()) startMoves_ = level->moves;
}

// What Update would act on: the end and its linger, a board to find or that changed its mind, a
// finger on its way, a board waiting for a touch, or the patience running out.
bool AutoplayBot::NeedsFrameAt(const FrameAhead& frame) const {
    if (finished) return quitAtEnd && lingerSeconds > 0 && frame.time - finishedAt_ >= lingerSeconds;
    if (WriteHealth::Failing()) return true;
    const Board* board = board_.get();
    if (!board || board->result != Board::LevelResult::PLAYING || !board->brokenInvariant.empty()) return true;
    if (tapDown_ || !taps_.empty() || step_ != Step::Idle || board->WaitingForTouch()) return true;
    return frame.time - lastTouchWanted_ > stuckAfter;
}

// Only the linger or the patience runs out by the clock alone; named a millisecond early, so that
// no rounding makes it late (from then on every frame is asked).
double AutoplayBot::QuietUntil(const FrameAhead&) const {
    constexpr double kEarly = 1e-3;
    if (finished)
        return quitAtEnd && lingerSeconds > 0 ? finishedAt_ + lingerSeconds - kEarly : std::numeric_limits<double>::infinity();
    return lastTouchWanted_ + stuckAfter - kEarly;
}

void AutoplayBot::Update() {
    if (finished) {
        if (quitAtEnd && lingerSeconds > 0 && Time::timeAsDouble() - finishedAt_ >= lingerSeconds) {
            lingerSeconds = 0;
            Input::Queue({InputEvent::Type::Quit, 0, 0});
        }
        return;
    }
    // Playing on while nothing can be saved would only pile up progress that is lost at the end.
    if (WriteHealth::Failing()) {
        Finish("unsaved", "progress cannot be saved: " + WriteHealth::Reason());
        return;
    }
    Board* board = TheBoard();
    if (!board) return;
    if (board->result != Board::LevelResult::PLAYING) {
        Finish(board->result == Board::LevelResult::WON ? "won" : "lost");
        return;
    }
    if (!board->brokenInvariant.empty()) {
        Finish("broken-board", board->brokenInvariant);
        return;
    }
    const double now = Time::timeAsDouble();
    if (board->state == GAME_STATE::WAITING_USER_SWAP) decidedMoveLeft = board->moveLeft;

    if (RunTaps()) return;  // a booster being used
    switch (step_) {
        case Step::Idle: {
            if (!board->WaitingForTouch()) {
                if (now - lastTouchWanted_ > stuckAfter)
                    Finish("stuck", "the board has not asked for a touch for " + std::to_string(static_cast<int>(stuckAfter)) +
                                        " s of game time");
                return;
            }
            if (TapLessonButton()) {
                lastTouchWanted_ = now;
                return;
            }
            if (FinishArmedBooster(*board) || TryBooster(*board)) {
                lastTouchWanted_ = now;
                return;
            }
            std::vector<BotSwap> swaps = AcceptedSwaps(*board);
            if (swaps.empty()) {
                // A board without a move gets reshuffled; one that stays without any is reported.
                if (now - lastTouchWanted_ > kNoMoveGrace)
                    Finish("no-moves", "the board has offered no swap for " + std::to_string(static_cast<int>(kNoMoveGrace)) +
                                           " s of game time");
                return;
            }
            NoteBoard(*board);
            std::erase_if(swaps, [this](const BotSwap& s) { return WasRefused(s); });
            if (swaps.empty()) {
                Finish("refused", "the board refused every swap the bot could see (" + std::to_string(refused_.size()) +
                                      " tried) and did not change");
                return;
            }
            lastTouchWanted_ = now;
            std::vector<BotSwap> pool;
            if (policy == "greedy" || (greedyShare_ >= 0 && random_.Value() < greedyShare_)) {
                int best = 0;
                for (const BotSwap& s : swaps) best = std::max(best, s.rank);
                for (const BotSwap& s : swaps)
                    if (s.rank == best) pool.push_back(s);
            } else {
                pool = swaps;
            }
            chosen_ = pool[static_cast<size_t>(random_.Range(0, static_cast<int>(pool.size())))];
            // Either end of the pair may be the one pressed (unless a lesson allows only one).
            const bool pressOther = chosen_.fromMayPress && chosen_.toMayPress ? random_.Range(0, 2) == 1
                                                                               : !chosen_.fromMayPress;
            if (pressOther) {
                std::swap(chosen_.fromRow, chosen_.toRow);
                std::swap(chosen_.fromColumn, chosen_.toColumn);
            }
            refused_.push_back(chosen_);  // until the board shows it was taken
            Vector3 p = ScreenOfCell(*board, chosen_.fromRow, chosen_.fromColumn);
            Input::Queue({InputEvent::Type::PointerDown, p.x, p.y});
            step_ = Step::Pressed;
            return;
        }
        case Step::Pressed: {
            Vector3 p = ScreenOfCell(*board, chosen_.toRow, chosen_.toColumn);
            Input::Queue({InputEvent::Type::PointerMove, p.x, p.y});
            step_ = Step::Dragged;
            return;
        }
        case Step::Dragged: {
            Vector3 p = ScreenOfCell(*board, chosen_.toRow, chosen_.toColumn);
            Input::Queue({InputEvent::Type::PointerUp, p.x, p.y});
            step_ = Step::Idle;
            return;
        }
    }
}

void AutoplayBot::NoteBoard(const Board& board) {
    BoardFigures(board, seen_);
    // A board that changed since the last swap makes every swap worth trying again.
    if (!triedAny_ || seen_ != triedOn_) refused_.clear();
    std::swap(triedOn_, seen_);
    triedAny_ = true;
}

bool AutoplayBot::WasRefused(const BotSwap& swap) const {
    for (const BotSwap& r : refused_) {
        const bool same = r.fromRow == swap.fromRow && r.fromColumn == swap.fromColumn && r.toRow == swap.toRow &&
                          r.toColumn == swap.toColumn;
        const bool reversed = r.fromRow == swap.toRow && r.fromColumn == swap.toColumn && r.toRow == swap.fromRow &&
                              r.toColumn == swap.fromColumn;
        if (same || reversed) return true;
    }
    return false;
}

void AutoplayBot::Finish(const std::string& outcome, const std::string& why) {
    finished = true;
    result = outcome;
    reason = why;
    stuck = outcome != "won" && outcome != "lost";
    wallMs_ = WallMs() - wallStart_;
    Board* board = TheBoard();
    if (board && board->state == GAME_STATE::WAITING_USER_SWAP) decidedMoveLeft = board->moveLeft;
    movesUsed = startMoves_ - decidedMoveLeft;
    if (!quitAtEnd) return;
    std::printf("%s\n", ResultLine().c_str());
    std::fflush(stdout);
    finishedAt_ = Time::timeAsDouble();
    if (lingerSeconds <= 0) Input::Queue({InputEvent::Type::Quit, 0, 0});
}

std::string AutoplayBot::ResultLine() const {
    const Board* board = board_.get();
    const LevelLoader* level = LevelLoader::instance.get();
    nlohmann::ordered_json line;
    line["level"] = level ? level->level : 0;
    line["result"] = result;
    if (!reason.empty()) line["reason"] = reason;
    line["score"] = board ? board->score : 0;
    line["stars"] = board && result == "won" ? board->star : 0;
    line["movesUsed"] = movesUsed;
    line["moveLeft"] = decidedMoveLeft;
    line["gameSeconds"] = std::round(Time::timeAsDouble() * 1000) / 1000;
    line["wallMs"] = std::round(wallMs_ * 10) / 10;
    return line.dump();
}

// ---- whole games for tests and benchmarks ---------------------------------------------------------

namespace {

// Whether frames are drawn, for one game; the caller's setting comes back after it.
class DrawingFor {
public:
    explicit DrawingFor(bool on) : before_(Drawing::WillDraw()) { Drawing::SetWillDraw(on); }
    ~DrawingFor() { Drawing::SetWillDraw(before_); }
    DrawingFor(const DrawingFor&) = delete;
    DrawingFor& operator=(const DrawingFor&) = delete;

private:
    bool before_;
};

BotGame Unplayable() {
    BotGame game;
    game.playable = false;
    return game;
}

bool OpenLevel(const std::string& levelFile, int level, const BotStock& stock) {
    Engine::ResetForTest();
    Audio::ClearLog();
    Spawn("Prefabs/Managers");
    GiveBotStock(stock);
    LevelLoader* loader = LevelLoader::instance.get();
    if (!loader) return false;
    loader->level = level;
    bool loaded = levelFile.empty() ? loader->LoadLevel(false) : loader->LoadLevelFromFile(levelFile);
    std::string why;
    if (!loaded || !Board::CanPlayLevel(why)) return false;
    Scenes::LoadScene("Play");
    return Scenes::ApplyPending();
}

BotGame Run(headless::HeadlessPlatform& platform, double maxGameSeconds, AutoplayBot* bot, SessionReplayer* replayer) {
    BotGame game;
    Handle<AutoplayBot> b(bot);
    Handle<SessionReplayer> r(replayer);
    const uint64_t firstFrame = Time::frameCount(), firstPassed = Engine::FramesPassed();
    while (Time::timeAsDouble() < maxGameSeconds) {
        Engine::Frame(platform);
        if ((b && b->finished) || (r && r->done)) break;
    }
    Entity* o = Find("Board");
    if (Board* board = o ? o->GetComponent<Board>() : nullptr) {
        game.score = board->score;
        game.stars = board->result == Board::LevelResult::WON ? board->star : 0;
        game.counterLeak = board->destroyingItems != 0 || board->droppingItems != 0 || board->flyingItems != 0;
        const int left[4] = {board->target1Left, board->target2Left, board->target3Left, board->target4Left};
        std::copy(std::begin(left), std::end(left), std::begin(game.targetsLeft));
    }
    if (b) {
        game.result = b->result;
        game.reason = b->reason;
        game.movesUsed = b->movesUsed;
        game.moveLeft = b->decidedMoveLeft;
    }
    if (r) {
        game.result = r->done ? "replayed" : "";
        game.divergedTurn = r->divergedTurn;
    }
    game.gameSeconds = Time::timeAsDouble();
    game.frames = Time::frameCount() - firstFrame;
    game.framesRun = game.frames - (Engine::FramesPassed() - firstPassed);
    return game;
}

}  // namespace

BotGame PlayWithBot(const std::string& levelFile, int level, const std::string& policy, uint64_t seed,
                    const std::string& recordTo, double maxGameSeconds, bool asIfDrawn, const BotStock& stock) {
    DrawingFor drawing(asIfDrawn);
    Random::SeedAll(seed);
    if (!OpenLevel(levelFile, level, stock)) return Unplayable();
    headless::HeadlessPlatform platform;
    Handle<SessionRecorder> recorder;
    if (!recordTo.empty()) {
        auto* rec = CreateObject("SessionRecorder")->AddComponent<SessionRecorder>();
        rec->file = recordTo;
        rec->seed = seed;
        rec->level = level;
        rec->levelFile = levelFile;
        rec->stock = stock;
        recorder = rec;
    }
    auto* bot = CreateObject("AutoplayBot")->AddComponent<AutoplayBot>();
    bot->policy = policy;
    bot->seed = seed;
    bot->quitAtEnd = false;
    Engine::Frame(platform);  // as the program does: one plain frame, then fast-forward
    platform.SetFastForward(true, maxGameSeconds);
    BotGame game = Run(platform, maxGameSeconds, bot, nullptr);
    if (SessionRecorder* rec = recorder.get()) {
        // Let the recorder see the end before it closes.
        Engine::Frame(platform);
        rec->Close();
    }
    return game;
}

BotGame ReplayRecording(const std::string& file, double maxGameSeconds, bool asIfDrawn) {
    DrawingFor drawing(asIfDrawn);
    Recording recording;
    std::string error;
    if (!recording.Load(file, error)) return {};
    Random::SeedAll(recording.seed);
    if (!OpenLevel(recording.levelFile, recording.level, recording.stock)) return Unplayable();
    headless::HeadlessPlatform platform;
    auto* replayer = CreateObject("SessionReplayer")->AddComponent<SessionReplayer>();
    replayer->recording = recording;
    replayer->quitAtEnd = false;
    Engine::Frame(platform);
    platform.SetFastForward(true, maxGameSeconds);
    return Run(platform, maxGameSeconds, nullptr, replayer);
}
