// Gingerbread men: after every turn each one climbs one place past the piece above him; one who
// climbs off the top turns back into a plain cookie and is lost. New ones are baked at the bottom
// of the marked columns while the target still wants them.
#include <algorithm>

#include "engine/Particles.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/PieceTemplates.h"
#include "match3/TemplateSprite.h"
#include "match3/Tile.h"
#include "ui/AudioManager.h"
#include "progress/Configure.h"

namespace {

int Rows() { return LevelLoader::instance ? LevelLoader::instance->row : 0; }

float SwapTime() { return Configure::instance ? Configure::instance->swapTime : 0.2f; }

bool Holds(const Node* n) {
    const Tile* t = n ? n->tile.get() : nullptr;
    return t && (t->type == TILE_TYPE::LIGHT_TILE || t->type == TILE_TYPE::DARD_TILE);
}

}  // namespace

bool Board::IsGingerbreadTarget() const {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level) return false;
    for (TARGET_TYPE t : {level->target1Type, level->target2Type, level->target3Type, level->target4Type})
        if (t == TARGET_TYPE::GINGERBREAD) return true;
    return false;
}

std::vector<Item*> Board::GingerbreadOnBoard() const {
    std::vector<Item*> men;
    for (const auto& n : nodes)
        if (Node* cell = n.get(); cell && cell->item && cell->item->IsGingerbread()) men.push_back(cell->item.get());
    return men;
}

Item* Board::GetUpperItem(Node* node) const {
    if (!node) return nullptr;
    for (int r = node->i - 1;; --r) {
        Node* above = GetNode(r, node->j);
        if (!above) return nullptr;  // the way leads off the top
        if (!Holds(above)) continue;  // holes and gaps are climbed over
        Item* piece = above->item.get();
        if (piece && piece->Movable()) return piece;
        // Blocked, right above him or beyond a hole alike: he stays where he is.
        return node->item.get();
    }
}

bool Board::MoveGingerbread() {
    if (!IsGingerbreadTarget() || movingGingerbread) return false;
    movingGingerbread = true;
    // The man made at the end of an earlier turn has stood on the board through that turn's end:
    // the next one may be baked.
    generatingGingerbread = false;

    std::vector<engine::Handle<Item>> men;
    for (Item* g : GingerbreadOnBoard()) men.emplace_back(g);

    bool handled = false;
    for (const auto& handle : men) {
        Item* g = handle.get();
        if (!g || !g->IsGingerbread()) continue;
        Node* cell = g->node.get();
        if (!cell) continue;
        handled = true;
        Item* upper = GetUpperItem(cell);
        if (upper && upper->node && !upper->IsGingerbread() && !cell->cage) {
            // Climb: the two pieces change cells at once, the animation catches up.
            Node* upperCell = upper->node.get();
            g->neighborNode = upperCell;
            g->swapItem = upper;
            touchedItem = g;
            swappedItem = upper;
            // Each goes to the other's cell, wherever an earlier climb left it on screen.
            engine::Vector3 gAt = NodeLocalPosition(cell->i, cell->j);
            engine::Vector3 uAt = NodeLocalPosition(upperCell->i, upperCell->j);
            cell->item = upper;
            upper->node = cell;
            upperCell->item = g;
            g->node = upperCell;
            g->entity()->SetParent(upperCell->entity(), true);
            upper->entity()->SetParent(cell->entity(), true);
            if (auto* sprite = g->entity()->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = 1;
            engine::Tweens::MoveTo(g->entity(), uAt, SwapTime()).SetEase(engine::Ease::Linear);
            engine::Tweens::MoveTo(upper->entity(), gAt, SwapTime()).SetEase(engine::Ease::Linear);
        } else if (!upper || !upper->node) {
            // Escape over the top: he is a plain cookie again and does not count.
            if (AudioManager* audio = AudioManager::instance.get()) audio->GingerbreadExplodeAudio();
            const LevelLoader* level = LevelLoader::instance.get();
            int color = level ? level->RandomColor() : 0;
            if (color >= 1 && color <= 6) {
                g->color = color;
                g->ChangeSpriteAndType(color);
            }
            skipGenerateGingerbread = true;
        }
        // Otherwise he stays: another man is above him, he is blocked, or he is caged.
    }
    return handled;
}

bool Board::GenerateGingerbread() {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level || !IsGingerbreadTarget() || skipGenerateGingerbread || generatingGingerbread) return false;
    TARGET_TYPE types[] = {level->target1Type, level->target2Type, level->target3Type, level->target4Type};
    int left[] = {target1Left, target2Left, target3Left, target4Left};
    int wanted = 0;
    for (int k = 0; k < 4; ++k)
        if (types[k] == TARGET_TYPE::GINGERBREAD) wanted += left[k];
    if (wanted < 1) return false;
    if (static_cast<int>(GingerbreadOnBoard().size()) >= level->maxGingerbread) return false;

    // At most two eligible turns in a row pass without a new man.
    if (engine::Random::Range(0, 2) == 0 && skipGingerbreadCount < 2) {
        ++skipGingerbreadCount;
        return false;
    }
    generatingGingerbread = true;
    skipGingerbreadCount = 0;

    if (level->gingerbreadMarkers.empty()) return false;
    int column = level->gingerbreadMarkers[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(level->gingerbreadMarkers.size())))];
    Node* bottom = GetNode(Rows() - 1, column);
    if (!bottom || !bottom->item) return false;
    ITEM_TYPE kind = level->RandomGingerbread();
    if (kind == ITEM_TYPE::NONE) {
        // A level without gingerbread weights bakes him in the colours of its cookies.
        int color = level->RandomColor();
        if (color >= 1 && color <= 6) kind = ToItemType(ToInt(ITEM_TYPE::GINGERBREAD_1) + color - 1);
    }
    bottom->item->ChangeToGingerbread(kind);
    return true;
}

void Item::ChangeToGingerbread(ITEM_TYPE check) {
    if (IsGingerbread()) return;
    if (check < ITEM_TYPE::GINGERBREAD_1 || check > ITEM_TYPE::GINGERBREAD_6) return;
    Board* b = board.get();
    if (Node* cell = node.get(); b && cell) {
        Item* upper = b->GetUpperItem(cell);
        if (upper && upper != this && upper->IsGingerbread()) return;
    }
    if (AudioManager* audio = AudioManager::instance.get()) audio->GingerbreadAudio();
    if (IsCookie()) engine::ParticlePool::Spawn(CookieExplosionPath(color), entity()->position());
    color = ToInt(check) - ToInt(ITEM_TYPE::GINGERBREAD_1) + 1;
    effect = BREAKER_EFFECT::NORMAL;
    type = check;
    CopyTemplateSprite(entity(), ItemTemplatePath(check));
}
