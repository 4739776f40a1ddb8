// Hints and the no-move reshuffle. While the player is idle on a still board the board looks for
// one move and rocks its pieces; when there is none at all it says so, slides away, recolours its
// plain cookies until a move exists and slides back.
//
// Every wait is a routine wait, so a headless run that jumps its clock lands on each deadline.
#include <algorithm>
#include <array>
#include <limits>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/UITop.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "progress/Configure.h"

namespace {

const char* const kNoMatchesPopup = "NoMatchesdPopup(Clone)";
const char* const kHintTween = "HintAnimation";

int Rows() { return LevelLoader::instance ? LevelLoader::instance->row : 0; }
int Columns() { return LevelLoader::instance ? LevelLoader::instance->column : 0; }

bool ShowHints() { return Configure::instance && Configure::instance->showHint; }
float HintDelay() { return Configure::instance ? Configure::instance->hintDelay : 5.0f; }

void Upright(engine::Entity* object) { engine::Tweens::RotateTo(object, 0, 0.2f); }

}  // namespace

// ---- the idle cycle ---------------------------------------------------------------------------

void Board::Hint() { StartRoutine(CheckHint(), "CheckHint"); }

engine::Routine Board::CheckHint() {
    if (++checkHintCall > 1) {
        --checkHintCall;  // another check is already running
        co_return;
    }
    // The counter stays raised on these two ends: hints rest until the keep-playing path resets it.
    if (!ShowHints()) co_return;
    if (moveLeft < 1) co_return;

    HideHint();
    co_await UntilWaitingForSwap();

    if (GetHintByRainbowItem() || GetHintByBreaker() || GetHintByColor()) {
        StartRoutine(ShowHint(), "ShowHint");
        --checkHintCall;
        co_return;
    }

    // No move anywhere. A reshuffle already under way finishes on its own.
    if (engine::Find(kNoMatchesPopup)) {
        --checkHintCall;
        co_return;
    }
    lockSwap = true;
    state = GAME_STATE::NO_MATCHES_REGENERATING;
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySingleSound(audio->UIPopupNoMatches);
    if (PopupOpener* opener = noMatchesPopup.get()) opener->OpenPopup();
    co_await engine::Wait{1.0f};

    if (engine::Entity* dialog = engine::Find(kNoMatchesPopup))
        if (Popup* popup = dialog->GetComponent<Popup>()) popup->Close();
    co_await engine::Wait{0.5f};

    // Out by one screen width to the left, recolour, and back.
    const engine::Camera& camera = engine::Camera::main();
    engine::Vector3 home = entity()->position();
    engine::Vector3 away{-2 * camera.aspect() * camera.orthographicSize, home.y, home.z};
    engine::Tweens::MoveTo(entity(), away, 0.5f).SetEase(engine::Ease::OutBack);
    co_await engine::Wait{0.5f};

    bool found = false;
    NoMoveRegenerate();
    int recolourings = 1;
    int rebuilds = 0;
    // Only a plain colour move counts here. The pieces it finds stay unshown in hintItems until the
    // next HideHint.
    while (!(found = GetHintByColor())) {
        if (recolourings < kRecolourAttempts) {
            NoMoveRegenerate();
            ++recolourings;
        } else if (rebuilds < kRebuildAttempts) {
            // Recolouring alone cannot do it: breakers take part too.
            NoMoveRebuild();
            ++rebuilds;
        } else {
            break;
        }
        co_await engine::EndOfFrame{};
    }

    engine::Vector3 back{0, home.y, home.z};
    engine::Tweens::MoveTo(entity(), back, 0.5f).SetEase(engine::Ease::OutBack);
    co_await engine::Wait{0.5f};

    if (!found) {
        // This layout cannot hold a move: end the level rather than reshuffle for ever.
        engine::Log::Info("Board: no move can be made on this board after ", recolourings, " recolourings and ",
                          rebuilds, " rebuilds; the level ends as lost");
        moveLeft = 0;
        if (::UITop* top = UITop.get())
            while (top->moves > 0) top->DecreaseMoves(false);
    }
    state = GAME_STATE::WAITING_USER_SWAP;
    --checkHintCall;
    StartCascade();
}

engine::Routine Board::ShowHint() {
    if (++showHintCall > 1) {
        --showHintCall;
        co_return;
    }
    if (!ShowHints()) co_return;
    co_await engine::Wait{HintDelay()};
    co_await UntilWaitingForSwap();

    // Straighten anything an earlier hint left tilted.
    for (const auto& entry : GetListItems()) {
        Item* piece = entry.get();
        if (!piece || std::find(hintItems.begin(), hintItems.end(), entry) != hintItems.end()) continue;
        engine::Tweens::Stop(piece->entity(), kHintTween);
        piece->entity()->localRotation = 0;
    }
    engine::Handle<Board> self(this);
    for (const auto& entry : hintItems) {
        Item* piece = entry.get();
        if (!piece) continue;
        engine::Handle<Item> shaken = entry;
        engine::Tweens::ShakeRotation(piece->entity(), 50, 1.0f)
            .SetEase(engine::Ease::OutBack)
            .SetName(kHintTween)
            .OnComplete([self, shaken] {
                if (Board* b = self.get()) b->OnCompleteShowHint(shaken);
            });
    }
    if (!hintItems.empty()) co_await engine::Wait{1.5f};
    --showHintCall;
    StartRoutine(CheckHint(), "CheckHint");
}

void Board::HideHint() {
    for (const auto& entry : hintItems) {
        Item* piece = entry.get();
        if (!piece) continue;
        engine::Tweens::Stop(piece->entity(), kHintTween);
        Upright(piece->entity());
    }
    hintItems.clear();
}

void Board::OnCompleteShowHint(engine::Handle<Item> item) {
    if (Item* piece = item.get()) Upright(piece->entity());
}

// ---- the three searches -------------------------------------------------------------------------

namespace {

// Neighbours in the order every search visits them.
std::array<Node*, 4> Around(const Node* n) {
    return {n->LeftNeighbor(), n->RightNeighbor(), n->TopNeighbor(), n->BottomNeighbor()};
}

Item* MovablePiece(const Node* n) {
    Item* piece = n ? n->item.get() : nullptr;
    return piece && piece->Movable() ? piece : nullptr;
}

// The cell's piece when it is of the kind asked for and can move. The kind is asked first: most
// cells fail it, and whether a piece can move takes a look at its cage.
template <class Kind>
Item* MovablePieceOfKind(const Node* n, Kind kind) {
    Item* piece = n ? n->item.get() : nullptr;
    return piece && kind(piece->type) && piece->Movable() ? piece : nullptr;
}

}  // namespace

bool Board::GetHintByRainbowItem() {
    for (int r = 0; r < Rows(); ++r)
        for (int k = 0; k < Columns(); ++k) {
            Node* cell = GetNode(r, k);
            Item* rainbow = MovablePieceOfKind(cell, [](ITEM_TYPE t) { return t == ITEM_TYPE::COOKIE_RAINBOW; });
            if (!rainbow) continue;
            for (Node* n : Around(cell))
                if (MovablePiece(n)) {
                    hintItems.emplace_back(rainbow);
                    return true;
                }
        }
    return false;
}

bool Board::GetHintByBreaker() {
    for (int r = 0; r < Rows(); ++r)
        for (int k = 0; k < Columns(); ++k) {
            Node* cell = GetNode(r, k);
            Item* breaker = MovablePieceOfKind(cell, Item::IsBreaker);
            if (!breaker) continue;
            for (Node* n : Around(cell))
                if (Item* other = MovablePieceOfKind(n, Item::IsBreaker)) {
                    hintItems.emplace_back(other);
                    hintItems.emplace_back(breaker);
                    return true;
                }
        }
    return false;
}

bool Board::GetHintByColor() {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level) return false;
    // Each search tries the colours in a fresh order, so an unchanged board may point elsewhere.
    std::vector<int>& colors = hintColors_;
    colors = level->usingColors;
    Shuffle(colors);

    // The cells a pattern looks at, around P: beside it, then two away, as (row, column) offsets.
    enum Around { L1, R1, U1, D1, L2, R2, U2, D2, kAround };
    static constexpr int kOffset[kAround][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {0, -2}, {0, 2}, {-2, 0}, {2, 0}};
    // Mover cell, then the two cells it lines up with.
    struct Pattern {
        Around mover, first, second;
    };
    static constexpr Pattern kPatterns[12] = {
        {D1, L1, L2}, {U1, L1, L2}, {D1, R1, R2}, {U1, R1, R2}, {R1, U1, U2}, {R1, D1, D2},
        {L1, U1, U2}, {L1, D1, D2}, {L1, R1, R2}, {R1, L1, L2}, {U1, D1, D2}, {D1, U1, U2},
    };

    const int rows = Rows(), columns = Columns();
    hintStride_ = std::max(0, columns) + 2 * kHintBorder;
    // A key no colour has: far below every colour.
    constexpr int kNoKey = std::numeric_limits<int>::min();
    const int scanRows = std::max(0, rows) + 2 * kHintBorder;
    hintScan_.assign(static_cast<size_t>(scanRows * hintStride_), HintCell{nullptr, kNoKey, false});
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            const Node* n = GetNode(r, k);
            Item* piece = n ? n->item.get() : nullptr;
            if (!piece) continue;
            hintScan_[static_cast<size_t>((r + kHintBorder) * hintStride_ + k + kHintBorder)] = {
                piece, piece->Matchable() ? piece->color : kNoKey, piece->Movable()};
        }
    // A search starts from an empty list: the one shown before is hidden first, and a search that
    // finds nothing leaves it empty.
    hintItems.clear();
    for (int c : colors) {
        for (int k = 0; k < columns; ++k)
            for (int r = 0; r < rows; ++r) {
                const HintCell& at = HintCellAt(r, k);
                if (!at.piece || !at.movable) continue;  // P: where a piece of colour c would be swapped in
                // Which cells around P hold a piece of colour c, and which of those can move.
                const HintCell* around[kAround];
                unsigned same = 0, moves = 0;
                for (int d = 0; d < kAround; ++d) {
                    around[d] = &HintCellAt(r + kOffset[d][0], k + kOffset[d][1]);
                    same |= unsigned{around[d]->key == c} << d;
                    moves |= unsigned{around[d]->key == c && around[d]->movable} << d;
                }
                // Every way below moves a piece of colour c from beside P into it.
                if ((moves & 0xFu) == 0) continue;

                // A pattern is the hint when its three cells all fit.
                for (const Pattern& pat : kPatterns) {
                    if (!(moves >> pat.mover & 1u) || !(same >> pat.first & 1u) || !(same >> pat.second & 1u)) continue;
                    for (Around d : {pat.mover, pat.first, pat.second}) hintItems.emplace_back(around[d]->piece);
                    return true;
                }

                // P between two pieces of colour c, with a third beside it.
                std::array<Item*, 4> side{};  // left, right, up, down
                for (size_t d = 0; d < 4; ++d)
                    if (same >> d & 1u) side[d] = around[d]->piece;
                const int h = int(same >> L1 & 1u) + int(same >> R1 & 1u);
                const int v = int(same >> U1 & 1u) + int(same >> D1 & 1u);
                std::vector<Item*> move;
                if (h + v == 3) {
                    size_t lone = 4;  // the side whose piece would move into P
                    for (size_t d = 0; d < 4; ++d)
                        if (side[d] && ((v > h && d < 2) || (h > v && d >= 2))) lone = d;
                    if (lone < 4 && (moves >> lone & 1u))
                        for (Item* piece : side)
                            if (piece) move.push_back(piece);
                } else if (h + v == 4) {
                    // The first movable one in visiting order moves in; its opposite is left out.
                    static constexpr size_t kOpposite[4] = {1, 0, 3, 2};
                    for (size_t d = 0; d < 4; ++d) {
                        if (!(moves >> d & 1u)) continue;
                        for (size_t e = 0; e < 4; ++e)
                            if (e != kOpposite[d]) move.push_back(side[e]);
                        break;
                    }
                }
                if (!move.empty()) {
                    for (Item* piece : move) hintItems.emplace_back(piece);
                    return true;
                }
            }
    }
    return false;
}

std::vector<int>& Board::Shuffle(std::vector<int>& list) {
    // Only looks depend on this order, so the visual generator draws it.
    engine::RandomGenerator& random = engine::Random::Visual();
    for (int n = static_cast<int>(list.size()); n > 1; --n) {
        int k = random.Range(0, n);
        std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
    }
    return list;
}

// ---- the reshuffle -------------------------------------------------------------------------------

void Board::NoMoveRegenerate() {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level) return;
    for (const auto& entry : GetListItems()) {
        Item* piece = entry.get();
        if (!piece || !piece->Movable() || !piece->IsCookie()) continue;
        int color = level->RandomColor();
        if (color < 1) continue;
        piece->color = color;
        piece->ChangeSpriteAndType(color);
    }
}

void Board::NoMoveRebuild() {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level) return;
    for (const auto& entry : GetListItems()) {
        Item* piece = entry.get();
        if (!piece || !piece->Movable() || !(piece->IsCookie() || Item::IsBreaker(piece->type))) continue;
        int color = level->RandomColor();
        if (color < 1) continue;
        piece->color = color;
        piece->effect = BREAKER_EFFECT::NORMAL;
        piece->next = ITEM_TYPE::NONE;
        piece->ChangeSpriteAndType(color);
    }
}
