// The boosters on the board: the pre-level ones applied while the board is built, and the five
// in-game ones applied to the piece the player touches while one is armed. Each in-game booster
// ends by starting a cascade; none costs a move.
#include <initializer_list>
#include <vector>

#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "match3/Board.h"
#include "match3/Booster.h"
#include "match3/Item.h"
#include "match3/Lesson.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "ui/AudioManager.h"
#include "progress/Configure.h"

namespace {

using Sound = void (AudioManager::*)();
void Play(Sound sound) {
    if (AudioManager* audio = AudioManager::instance.get()) (audio->*sound)();
}

float SwapTime() { return Configure::instance ? Configure::instance->swapTime : 0.2f; }
int Columns() { return LevelLoader::instance ? LevelLoader::instance->column : 0; }
int Rows() { return LevelLoader::instance ? LevelLoader::instance->row : 0; }
int RandomColor() { return LevelLoader::instance ? LevelLoader::instance->RandomColor() : 0; }

// Once the booster a tutorial level introduces is in use, its lesson steps aside (and ends).
void HideTutorialAt(std::initializer_list<int> levels) {
    Lesson* lesson = Lesson::Running();
    if (!lesson || lesson->Step() != 2) return;
    for (int level : levels)
        if (LevelLoader::instance && level == LevelLoader::instance->level) lesson->Hide();
}

// Disarms the booster and takes it from the stock; without a bar the board just disarms.
void Complete(Board& board) {
    if (Booster* bar = Booster::instance.get()) bar->BoosterComplete();
    else board.booster = BOOSTER_TYPE::NONE;
}

// A rainbow caught by a booster takes a random colour with it.
void DestroyWithRainbow(Item* piece) {
    if (piece->type == ITEM_TYPE::COOKIE_RAINBOW) piece->DestroyItemsSameColor(RandomColor());
    piece->Destroy(false);
}

// Lowers a pre-level booster's stock by one, never below zero, and saves it.
void TakeOne(BOOSTER_TYPE type) {
    int stock = Booster::Stock(type);
    if (stock > 0) Booster::SaveStock(type, stock - 1);
}

// A plain, movable cookie picked at random, or none.
Item* RandomPlainCookie(const Board& board) {
    std::vector<Item*> candidates;
    for (const auto& entry : board.GetListItems())
        if (Item* piece = entry.get(); piece && piece->IsCookie() && piece->Movable()) candidates.push_back(piece);
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace

// ---- before the first move ----------------------------------------------------------------------

void Board::BeginBooster() {
    Configure* config = Configure::instance.get();
    if (!config) return;
    if (config->beginFiveMoves) {
        // The flag stays for the extra-moves notice at the level start, which clears it.
        TakeOne(BOOSTER_TYPE::BEGIN_FIVE_MOVES);
        moveLeft += config->plusMoves;
    }
    if (config->beginRainbow) {
        config->beginRainbow = false;
        TakeOne(BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER);
        if (Item* piece = RandomPlainCookie(*this)) piece->ChangeToRainbow();
    }
    if (config->beginBombBreaker) {
        config->beginBombBreaker = false;
        TakeOne(BOOSTER_TYPE::BEGIN_BOMB_BREAKER);
        if (Item* piece = RandomPlainCookie(*this)) piece->ChangeToBombBreaker();
    }
}

// ---- a touch while a booster is armed -----------------------------------------------------------

void Board::DestroyBoosterItems(Item* boosterItem) {
    if (!boosterItem || booster == BOOSTER_TYPE::NONE) return;
    if (!boosterItem->IsCollectible() && booster != BOOSTER_TYPE::OVEN_BREAKER) {
        if (booster == BOOSTER_TYPE::RAINBOW_BREAKER && !boosterItem->IsCookie()) return;
        lockSwap = true;
        engine::Handle<Item> piece(boosterItem);
        switch (booster) {
            case BOOSTER_TYPE::SINGLE_BREAKER: DestroySingleBooster(boosterItem); break;
            case BOOSTER_TYPE::COLUMN_BREAKER: StartRoutine(DestroyColumnBooster(piece), "DestroyColumnBooster"); break;
            case BOOSTER_TYPE::ROW_BREAKER: StartRoutine(DestroyRowBooster(piece), "DestroyRowBooster"); break;
            case BOOSTER_TYPE::RAINBOW_BREAKER: StartRoutine(DestroyRainbowBooster(piece), "DestroyRainbowBooster"); break;
            default: break;
        }
        // The stock is taken as soon as the effect starts.
        Complete(*this);
        HideTutorialAt({7, 12, 15, 18});
    } else if (boosterItem->Movable() && booster == BOOSTER_TYPE::OVEN_BREAKER) {
        StartRoutine(DestroyOvenBooster(engine::Handle<Item>(boosterItem)), "DestroyOvenBooster");
    }
    // A collectible, or an immovable piece under the oven, does nothing and the booster stays armed.
}

void Board::DestroySingleBooster(Item* boosterItem) {
    HideHint();
    Play(&AudioManager::SingleBoosterAudio);
    if (boosterItem) DestroyWithRainbow(boosterItem);
    StartCascade();
}

engine::Routine Board::DestroyRowBooster(engine::Handle<Item> boosterItem) {
    HideHint();
    Play(&AudioManager::RowBoosterAudio);
    Item* touched = boosterItem.get();
    Node* cell = touched ? touched->node.get() : nullptr;
    int row = cell ? cell->i : -1;
    if (row >= 0) {
        // Left to right, one cell every 0.1 s, empty cells included.
        for (int j = 0; j < Columns(); ++j) {
            if (Node* n = GetNode(row, j); n && n->item) DestroyWithRainbow(n->item.get());
            co_await engine::Wait{0.1f};
        }
    }
    StartCascade();
}

engine::Routine Board::DestroyColumnBooster(engine::Handle<Item> boosterItem) {
    HideHint();
    Play(&AudioManager::ColumnBoosterAudio);
    Item* touched = boosterItem.get();
    Node* cell = touched ? touched->node.get() : nullptr;
    int column = cell ? cell->j : -1;
    if (column >= 0) {
        // Top to bottom, one cell every 0.1 s, empty cells included.
        for (int i = 0; i < Rows(); ++i) {
            if (Node* n = GetNode(i, column); n && n->item) DestroyWithRainbow(n->item.get());
            co_await engine::Wait{0.1f};
        }
    }
    StartCascade();
}

engine::Routine Board::DestroyRainbowBooster(engine::Handle<Item> boosterItem) {
    HideHint();
    Play(&AudioManager::RainbowBoosterAudio);
    // The same-colour clear takes the pieces one by one and starts the cascade itself.
    if (Item* touched = boosterItem.get()) touched->DestroyItemsSameColor(touched->color);
    co_return;
}

engine::Routine Board::DestroyOvenBooster(engine::Handle<Item> boosterItem) {
    HideHint();
    Item* touched = boosterItem.get();
    if (!touched || !touched->node) co_return;
    Item* first = ovenTouchItem.get();
    if (!first || !first->node) {
        // The first choice (or a new one, when the earlier choice is gone).
        ovenTouchItem = touched;
        touched->node->AddOvenBoosterActive();
        Play(&AudioManager::ButtonClickAudio);
        co_return;
    }
    if (first->node == touched->node) {
        // The same piece again: the choice is taken back, the oven stays armed.
        first->node->RemoveOvenBoosterActive();
        ovenTouchItem.reset();
        Play(&AudioManager::ButtonClickAudio);
        co_return;
    }

    lockSwap = true;
    HideTutorialAt({25});
    engine::Handle<Item> a = ovenTouchItem;
    engine::Handle<Item> b = boosterItem;
    engine::Handle<Node> cellA = first->node;
    engine::Handle<Node> cellB = touched->node;
    cellB->AddOvenBoosterActive();
    Play(&AudioManager::OvenBoosterAudio);
    Play(&AudioManager::ButtonClickAudio);
    engine::Vector3 atA = first->entity()->position();
    engine::Vector3 atB = touched->entity()->position();
    engine::Tweens::MoveTo(first->entity(), atB, SwapTime()).SetEase(engine::Ease::Linear);
    engine::Tweens::MoveTo(touched->entity(), atA, SwapTime()).SetEase(engine::Ease::Linear);
    co_await engine::Wait{SwapTime()};

    if (Node* n = cellA.get()) n->RemoveOvenBoosterActive();
    if (Node* n = cellB.get()) n->RemoveOvenBoosterActive();
    Item* pieceA = a.get();
    Item* pieceB = b.get();
    Node* nodeA = cellA.get();
    Node* nodeB = cellB.get();
    if (pieceA && pieceB && nodeA && nodeB) {
        // No match is needed: the exchange stands whatever it makes.
        nodeA->item = pieceB;
        nodeB->item = pieceA;
        pieceA->node = nodeB;
        pieceB->node = nodeA;
        pieceA->entity()->SetParent(nodeB->entity(), true);
        pieceB->entity()->SetParent(nodeA->entity(), true);
    }
    co_await engine::EndOfFrame{};

    ovenTouchItem.reset();
    Complete(*this);
    co_await engine::Wait{0.1f};
    StartCascade();
}

// ---- the oven's marker ---------------------------------------------------------------------------

void Node::AddOvenBoosterActive() {
    if (ovenActive) return;
    // Unseen, the marker is an empty stand-in: it still says where the oven aims.
    engine::Entity* marker = nullptr;
    if (engine::Drawing::WillDraw()) marker = engine::Spawn(Configure::BoosterActive(), entity());
    else if (engine::Resources::LoadTemplate(Configure::BoosterActive()))
        marker = engine::CreateObject("Booster Active", entity());
    if (!marker) return;
    Board* b = board.get();
    marker->SetPosition(item ? item->entity()->position()
                             : (b ? entity()->TransformPoint(b->NodeLocalPosition(i, j)) : entity()->position()));
    ovenActive = marker;
}

void Node::RemoveOvenBoosterActive() {
    if (engine::Entity* marker = ovenActive.get()) engine::Destroy(marker);
    ovenActive.reset();
}
