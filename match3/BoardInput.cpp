// Touches and swaps: a press on a piece starts a drag, the drag picks a neighbour, the two pieces
// trade places, and the swap is kept (a move is spent and the cascade starts) or swung back.
#include <cmath>
#include <functional>
#include <utility>

#include "engine/Engine.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/Lesson.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/UITop.h"
#include "ui/AudioManager.h"
#include "progress/Configure.h"

using namespace engine;

namespace {

float SwapTime() {
    const Configure* c = Configure::instance.get();
    return c && c->swapTime > 0 ? c->swapTime : 0.2f;
}

bool CheckSwapOn() {
    const Configure* c = Configure::instance.get();
    return c ? c->checkSwap : true;
}

void SetOrder(Item* piece, int order) {
    if (!piece) return;
    if (auto* sprite = piece->entity()->GetComponent<SpriteRenderer>()) sprite->sortingOrder = order;
}

// Hands `piece` to `cell`, keeping where it is shown.
void Place(Item* piece, Node* cell) {
    cell->item = piece;
    piece->node = cell;
    piece->entity()->SetParent(cell->entity(), true);
}

// Slides the two pieces into each other's places over one swap time; the callbacks ride on the
// first piece's move.
void TradePlaces(Item* piece, Item* partner, std::function<void()> onStart, std::function<void()> onComplete) {
    const Vector3 mine = piece->entity()->position(), theirs = partner->entity()->position();
    Tweens::MoveTo(piece->entity(), theirs, SwapTime())
        .SetEase(Ease::Linear)
        .SetName("swap")
        .OnStart(std::move(onStart))
        .OnComplete(std::move(onComplete));
    Tweens::MoveTo(partner->entity(), mine, SwapTime()).SetEase(Ease::Linear).SetName("swap");
}

// The level and step of the running tutorial; false when none runs.
bool TutorialStep(int& level, int& step) {
    const Lesson* lesson = Lesson::Running();
    if (!lesson) return false;
    level = LevelLoader::instance ? LevelLoader::instance->level : 0;
    step = lesson->Step();
    return true;
}

}  // namespace

// ---- the board's touch input ------------------------------------------------------------------

bool Board::WaitingForTouch() const {
    return state == GAME_STATE::WAITING_USER_SWAP && !lockSwap && moveLeft > 0;
}

bool Board::NeedsEveryFrame() const { return WaitingForTouch() || !draggedPieces.empty(); }

// Besides: a tapped piece is let go once the board stops waiting for a touch.
bool Board::NeedsFrameAt(const FrameAhead&) const {
    return NeedsEveryFrame() || (tapSelected.get() && !WaitingForTouch());
}

void Board::Update() {
    HandleTouch();
    FollowDraggedPieces();
}

void Board::HandleTouch() {
    if (playingOut && Input::GetMouseButtonDown()) HurryPlayOut();
    if (!WaitingForTouch()) {
        ClearTapSelection();
        return;
    }
    const bool down = Input::GetMouseButtonDown(), up = Input::GetMouseButtonUp();
    if (!down && !up) return;
    if (const Configure* c = Configure::instance.get(); c && c->touchIsSwallowed)
        if (Entity* help = Find("Help"); help && help->activeInHierarchy()) return;

    const Vector3 point = Camera::main().ScreenToWorldPoint(Input::mousePosition());
    Item* piece = nullptr;
    if (Collider2D* hit = Physics2D::OverlapPoint(point)) piece = hit->entity()->GetComponent<Item>();

    if (booster == BOOSTER_TYPE::NONE) {
        if (down && piece && SwapWithTapSelected(piece)) return;
        if (down && piece && piece->Movable()) {
            if (!piece->drag) draggedPieces.emplace_back(piece);
            piece->drag = true;
            piece->mousePostion = point;
            piece->deltaPosition = Vector3::Zero();
            skipGenerateGingerbread = false;
            movingGingerbread = false;
        } else if (up && piece) {
            // Pressed and let go without a swap: a tap.
            const bool tapped = piece->drag && piece->swapDirection == Vector3::Zero();
            piece->drag = false;
            piece->swapDirection = Vector3::Zero();
            if (tapped && tapSelected.get() == piece) ClearTapSelection();
            else if (tapped) SelectForTap(piece);
        }
    } else if (down && piece) {
        ClearTapSelection();
        // An armed in-game booster takes the touch instead of a swap.
        DestroyBoosterItems(piece);
    }
}

void Board::SelectForTap(Item* piece) {
    ClearTapSelection();
    tapSelected = piece;
    tapSelectedScale_ = piece->entity()->localScale;
    piece->entity()->localScale = tapSelectedScale_ * 1.15f;
}

void Board::ClearTapSelection() {
    Item* piece = tapSelected.get();
    tapSelected.reset();
    if (piece && !piece->destroying) piece->entity()->localScale = tapSelectedScale_;
}

// A press on a neighbour of the tapped piece swaps the two, as a drag from the tapped one would.
bool Board::SwapWithTapSelected(Item* piece) {
    Item* chosen = tapSelected.get();
    if (!chosen || chosen == piece) return false;
    Node* from = chosen->node.get();
    Node* to = piece->node.get();
    if (!from || !to ||
        (to != from->LeftNeighbor() && to != from->RightNeighbor() && to != from->TopNeighbor() &&
         to != from->BottomNeighbor()))
        return false;
    ClearTapSelection();
    skipGenerateGingerbread = false;
    movingGingerbread = false;
    // The start point minus the touch, as a drag measures it.
    chosen->SwapDirection(chosen->entity()->position() - piece->entity()->position());
    return true;
}

// A pressed piece follows the finger every frame, whatever the board is doing, until its drag
// ends; pieces are followed in the order they were pressed.
void Board::FollowDraggedPieces() {
    if (draggedPieces.empty()) return;
    // A piece's drag may start a swap, which changes the list: the walk goes over a copy.
    followed_.assign(draggedPieces.begin(), draggedPieces.end());
    for (const Handle<Item>& h : followed_)
        if (Item* piece = h.get(); piece && piece->drag && piece->IsActiveAndEnabled()) piece->FollowDrag();
    std::erase_if(draggedPieces, [](const Handle<Item>& h) { return !h || !h->drag; });
}

// ---- the dragged piece ----------------------------------------------------------------------

void Item::FollowDrag() {
    deltaPosition = mousePostion - GetMousePosition();
    if (swapDirection == Vector3::Zero()) SwapDirection(deltaPosition);
}

Vector3 Item::GetMousePosition() const { return Camera::main().ScreenToWorldPoint(Input::mousePosition()); }

void Item::SwapDirection(Vector3 delta) {
    deltaPosition = delta;
    if (delta.Magnitude() <= 0.1f) return;
    Node* cell = node.get();
    const float ax = std::fabs(delta.x), ay = std::fabs(delta.y);
    Node* neighbor = nullptr;
    SWAP_DIRECTION direction = SWAP_DIRECTION::NONE;
    if (cell && ax > ay) {
        // The start point minus the touch: a drag to the right leaves a negative x.
        if (delta.x > 0) {
            swapDirection = {1, 0, 0};
            neighbor = cell->LeftNeighbor();
            direction = SWAP_DIRECTION::LEFT;
        } else {
            swapDirection = {-1, 0, 0};
            neighbor = cell->RightNeighbor();
            direction = SWAP_DIRECTION::RIGHT;
        }
    } else if (cell && ay > ax) {
        if (delta.y > 0) {
            swapDirection = {0, 1, 0};
            neighbor = cell->BottomNeighbor();
            direction = SWAP_DIRECTION::BOTTOM;
        } else {
            swapDirection = {0, -1, 0};
            neighbor = cell->TopNeighbor();
            direction = SWAP_DIRECTION::TOP;
        }
    }
    if (neighbor && !(neighbor->item && neighbor->item->Movable())) neighbor = nullptr;
    if (!neighbor || !CheckHelpSwapable(direction)) {
        Reset();
        return;
    }
    neighborNode = neighbor;
    swapItem = neighbor->item;
    if (Board* b = board.get()) {
        b->touchedItem = this;
        b->swappedItem = swapItem;
    }
    Swap(false);
}

bool Item::HelpSwapAccepted(int level, int step, SWAP_DIRECTION direction, int cell) {
    struct Step {
        int level, step, down, up;  // the upper piece's cell (dragged down) and the lower one's (up)
        bool sideways;              // then: the left piece's cell (dragged right) and the right one's
    };
    static const Step kSteps[] = {
        {1, 2, 5, 14, false},  {2, 1, 10, 17, false}, {2, 2, 19, 26, false}, {3, 1, 14, 22, false},
        {3, 2, 38, 46, false}, {3, 3, 18, 26, false}, {3, 4, 26, 34, false}, {4, 1, 36, 37, true},
        {4, 2, 52, 53, true},  {5, 1, 42, 43, true},  {6, 1, 45, 46, true},
    };
    for (const Step& s : kSteps) {
        if (s.level != level || s.step != step) continue;
        if (s.sideways)
            return (direction == SWAP_DIRECTION::RIGHT && cell == s.down) ||
                   (direction == SWAP_DIRECTION::LEFT && cell == s.up);
        return (direction == SWAP_DIRECTION::BOTTOM && cell == s.down) ||
               (direction == SWAP_DIRECTION::TOP && cell == s.up);
    }
    return true;
}

bool Item::CheckHelpSwapable(SWAP_DIRECTION direction) {
    int level = 0, step = 0;
    if (!TutorialStep(level, step)) return true;
    Node* cell = node.get();
    return HelpSwapAccepted(level, step, direction, cell ? cell->OrderOnBoard() : -1);
}

void Item::Swap(bool forced) {
    Item* partner = swapItem.get();
    if (!partner) return;
    Handle<Item> self(this);
    TradePlaces(this, partner,
                [self] {
                    if (Item* d = self.get()) d->OnStartSwap();
                },
                [self, forced] {
                    if (Item* d = self.get()) d->OnCompleteSwap(forced);
                });
}

void Item::OnStartSwap() {
    SetOrder(this, 1);
    if (AudioManager* audio = AudioManager::instance.get()) audio->SwapAudio();
    if (Board* b = board.get()) {
        b->lockSwap = true;
        b->HideHint();
        b->dropTime = 1;
    }
    if (Lesson* lesson = Lesson::Running()) lesson->Hide();
}

void Item::SwapItem() {
    Node* mine = node.get();
    Node* theirs = neighborNode.get();
    Item* partner = swapItem.get();
    if (!mine || !theirs || !partner) return;
    Place(partner, mine);
    Place(this, theirs);
}

void Item::SwapItemBack() {
    Item* partner = swapItem.get();
    Node* home = partner ? partner->node.get() : nullptr;
    Node* away = node.get();
    if (!home || !away) return;
    Place(this, home);
    Place(partner, away);
}

namespace {
size_t PieceRunSize(const Item* piece) {
    const Node* cell = piece ? piece->node.get() : nullptr;
    return cell ? cell->RunSize() : 0;
}
bool PlainOrSpecial(ITEM_TYPE t, const Item& piece) {
    return piece.IsCookie() || Item::IsBreaker(t) || t == ITEM_TYPE::COOKIE_RAINBOW;
}
}  // namespace

void Item::OnCompleteSwap(bool forced) {
    SetOrder(this, 0);
    SwapItem();
    Item* partner = swapItem.get();
    Board* b = board.get();
    if (!partner || !b) {
        Reset();
        return;
    }
    const size_t nd = PieceRunSize(this), ns = PieceRunSize(partner);
    const bool special = (type == ITEM_TYPE::COOKIE_RAINBOW && PlainOrSpecial(partner->type, *partner)) ||
                         (partner->type == ITEM_TYPE::COOKIE_RAINBOW && PlainOrSpecial(type, *this)) ||
                         (IsBreaker(type) && IsBreaker(partner->type));

    if (nd == 0 && ns == 0 && !special && !forced && CheckSwapOn()) {
        Handle<Item> self(this);
        TradePlaces(this, partner,
                    [self] {
                        if (Item* d = self.get()) d->OnStartSwapBack();
                    },
                    [self] {
                        if (Item* d = self.get()) d->OnCompleteSwapBack();
                    });
        return;
    }

    if (!forced) {
        --b->moveLeft;
        if (b->UITop) b->UITop->DecreaseMoves(false);
    }
    if (special) {
        // Each combination acts only on its own pair and starts the cascade itself.
        RainbowDestroy(this, partner);
        TwoColRowBreakerDestroy(this, partner);
        TwoBombBreakerDestroy(this, partner);
        TwoXBreakerDestory(this, partner);
        ColRowBreakerAndBombBreakerDestroy(this, partner);
        ColRowBreakerAndXBreakerDestroy(this, partner);
        BombBreakerAndXBreakerDestroy(this, partner);
    } else {
        b->SetSwapBreakers(this, partner);
        b->FindMatches();
    }
    Reset();
}

void Item::OnStartSwapBack() {
    SetOrder(this, 1);
    if (AudioManager* audio = AudioManager::instance.get()) audio->SwapBackAudio();
    // On the early tutorial levels a swap that makes nothing ends the lesson.
    if (Lesson* lesson = Lesson::Running()) lesson->HideOnSwapBack();
}

void Item::OnCompleteSwapBack() {
    SetOrder(this, 0);
    SwapItemBack();
    Board* b = board.get();
    if (b && node) entity()->SetPosition(b->NodeLocalPosition(node->i, node->j));
    Reset();
    if (b) {
        b->lockSwap = false;
        b->StartRoutine(b->ShowHint(), "ShowHint");
    }
}

void Item::Reset() {
    drag = false;
    swapDirection = Vector3::Zero();
    neighborNode.reset();
    swapItem.reset();
}
