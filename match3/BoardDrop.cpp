// Refilling after a destruction wave. The logical board is settled completely and at once:
// straight falls, new pieces above every open column, diagonal slides into cells that can only be
// reached sideways. Only then do the fall animations start; they just catch the display up.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Random.h"
#include "engine/Tween.h"
#include "match3/Board.h"
#include "match3/BoardTuning.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/Tile.h"
#include "ui/AudioManager.h"

namespace {

constexpr float kPitch = 0.96f;      // spawn offsets and fall times use the unscaled pitch
constexpr float kTolerance = 0.1f;

int Rows() { return LevelLoader::instance ? LevelLoader::instance->row : 0; }
int Columns() { return LevelLoader::instance ? LevelLoader::instance->column : 0; }

bool HoldsMovable(const Node* n) { return n && n->item && n->item->Movable(); }

// The cascade step from which a refill stops feeding the cascade. Few colours on a large board
// make almost every refill line up with what is left, and the cascade of one move would go on
// for ever; with four colours or more a cascade this long does not happen in play.
constexpr int kLongCascade = 50;

int ColorAt(const Board& board, int i, int j) {
    const Node* n = board.GetNode(i, j);
    const Item* piece = n ? n->item.get() : nullptr;
    return piece && piece->Matchable() && !piece->destroying ? piece->color : -1;
}

// Whether a piece of `color` in (i, j) would complete a run of three with the pieces in place.
bool MakesRun(const Board& board, int i, int j, int color) {
    const int steps[2][2] = {{0, 1}, {1, 0}};
    for (const auto& d : steps) {
        int n = 1;
        for (int k = 1; ColorAt(board, i + k * d[0], j + k * d[1]) == color; ++k) ++n;
        for (int k = 1; ColorAt(board, i - k * d[0], j - k * d[1]) == color; ++k) ++n;
        if (n >= 3) return true;
    }
    return false;
}

// A plain cookie for a refill deep in a long cascade: drawn as usual, but one that would line up
// gives way to another colour of the level that does not, when there is one.
ITEM_TYPE CalmCookie(const Board& board, const LevelLoader& level, int i, int j) {
    ITEM_TYPE drawn = level.RandomCookie();
    auto colorOf = [](ITEM_TYPE t) { return (ToInt(t) + 1) / 4; };
    auto plain = [](ITEM_TYPE t) { return ToInt(t) >= 3 && ToInt(t) <= 23 && (ToInt(t) + 1) % 4 == 0; };
    if (!plain(drawn) || !MakesRun(board, i, j, colorOf(drawn))) return drawn;
    for (size_t k = 0; k < level.usingCookies.size() && k < level.cookieWeight.size(); ++k) {
        const ITEM_TYPE other = level.usingCookies[k];
        if (level.cookieWeight[k] > 0 && plain(other) && !MakesRun(board, i, j, colorOf(other))) return other;
    }
    return drawn;
}
bool EmptyAndPassable(const Node* n) { return n && !n->item && n->CanGoThrough(); }

}  // namespace

// ---- cells ----------------------------------------------------------------------------------

bool Node::CanGenerateNewItem() const {
    if (!CanStoreItem()) return false;
    Board* b = board.get();
    if (!b) return false;
    for (int r = i - 1; r >= 0; --r) {
        Node* above = b->GetNode(r, j);
        if (!above || !above->CanGoThrough()) return false;
        if (above->item && !above->item->Movable()) return false;
    }
    return true;
}

Node* Node::GetSourceNode() const {
    // Straight falls are settled already: a piece right above is not a source here.
    Node* top = TopNeighbor();
    if (EmptyAndPassable(top))
        if (Node* source = top->GetSourceNode()) return source;
    Node* topLeft = TopLeftNeighbor();
    if (EmptyAndPassable(topLeft)) {
        if (Node* source = topLeft->GetSourceNode()) return source;
    } else if (HoldsMovable(topLeft)) {
        return topLeft;
    }
    Node* topRight = TopRightNeighbor();
    if (EmptyAndPassable(topRight)) return topRight->GetSourceNode();
    if (HoldsMovable(topRight)) return topRight;
    return nullptr;
}

std::vector<engine::Vector3> Node::GetMovePath() const {
    std::vector<engine::Vector3> path;
    Board* b = board.get();
    if (!b) return path;
    path.push_back(b->NodeLocalPosition(i, j));
    // The same choices as GetSourceNode, remembering the cells the route passes through.
    const Node* through = nullptr;
    Node* top = TopNeighbor();
    Node* topLeft = TopLeftNeighbor();
    Node* topRight = TopRightNeighbor();
    if (EmptyAndPassable(top) && top->GetSourceNode()) {
        through = top;
    } else if (EmptyAndPassable(topLeft) && topLeft->GetSourceNode()) {
        through = topLeft;
    } else if (!EmptyAndPassable(topLeft) && HoldsMovable(topLeft)) {
        through = nullptr;  // the source itself
    } else if (EmptyAndPassable(topRight)) {
        through = topRight;
    }
    if (through) {
        std::vector<engine::Vector3> rest = through->GetMovePath();
        path.insert(path.end(), rest.begin(), rest.end());
    }
    return path;
}

// ---- the board ------------------------------------------------------------------------------

void Board::Drop() {
    ReadDropCells();
    SettleFalls();
    FillColumns(true, engine::Vector3::Zero());
    SlideDiagonally();
    StartFalls();
}

void Board::SetDropTargets() {
    ReadDropCells();
    SettleFalls();
}

void Board::GenerateNewItems(bool IsDrop, engine::Vector3 pos) {
    ReadDropCells();
    FillColumns(IsDrop, pos);
}

void Board::Move() {
    ReadDropCells();
    SlideDiagonally();
}

void Board::DropItems() {
    ReadDropCells();
    StartFalls();
}

void Board::ReadDropCells() {
    if (Rows() != dropRows_ || Columns() != dropColumns_) {
        dropRows_ = Rows();
        dropColumns_ = Columns();
        dropCells_.assign(static_cast<size_t>(dropRows_ * dropColumns_), DropCell{});
        dropHomesKnown_ = false;
    }
    const size_t cells = dropCells_.size();
    dropHoles_ = 0;
    // Cells not built yet read as none, as GetNode gives them.
    const size_t built = std::min(nodes.size(), cells);
    for (size_t order = 0; order < cells; ++order) {
        DropCell& c = dropCells_[order];
        c.node = order < built ? nodes[order].get() : nullptr;
        c.piece = c.node ? c.node->item.get() : nullptr;
        c.movable = c.piece && c.piece->Movable();
        // CanGoThrough and CanStoreItem, with one look at the tile.
        const Tile* tile = c.node ? c.node->tile.get() : nullptr;
        c.passable = tile && tile->LetsPiecesThrough();
        c.storable = tile && tile->HoldsPieces();
        if (c.IsHole()) ++dropHoles_;
    }
}

void Board::MovePiece(DropCell& from, DropCell& to) {
    Item* piece = from.piece;
    dropHoles_ -= from.IsHole() + to.IsHole();
    to.node->item = piece;
    piece->node = to.node;
    from.node->item.reset();
    piece->entity()->SetParent(to.node->entity(), true);
    to.piece = piece;
    to.movable = piece->Movable();  // now under the new cell's cage, if it has one
    from.piece = nullptr;
    from.movable = false;
    dropHoles_ += from.IsHole() + to.IsHole();
}

int Board::LowestHole(int j) {
    for (int i = dropRows_ - 1; i >= 0; --i)
        if (DropCellAt(i, j).IsHole()) return i;
    return -1;
}

void Board::SettleFalls() {
    for (int j = 0; j < dropColumns_ && dropHoles_ > 0; ++j) {
        // Only a piece above an empty cell can fall; each fall leaves its hole higher up.
        for (int i = LowestHole(j) - 1; i >= 0; --i) {
            DropCell& cell = DropCellAt(i, j);
            if (!cell.node || !cell.movable) continue;
            int target = i + 1;
            if (!DropCellAt(target, j).node || !DropCellAt(target, j).passable) continue;
            if (!DropCellAt(target, j).piece) {
                for (int k = i + 2; k < dropRows_; ++k) {
                    const DropCell& below = DropCellAt(k, j);
                    if (!below.node || !below.passable) break;
                    if (!below.piece) {
                        if (below.storable) target = k;
                    } else if (!below.movable) {
                        break;
                    }
                }
            }
            DropCell& to = DropCellAt(target, j);
            if (to.piece || !to.storable) continue;
            MovePiece(cell, to);
        }
    }
}

void Board::KeepDropHomes() {
    NodeLocalPosition(0, 0);  // the first cell's position is worked out when first asked for
    auto same = [](engine::Vector3 a, engine::Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    if (dropHomesKnown_ && same(dropHomesFirst_, firstNodePosition) && same(dropHomesScale_, localScale)) return;
    for (int i = 0; i < dropRows_; ++i)
        for (int j = 0; j < dropColumns_; ++j) DropCellAt(i, j).home = NodeLocalPosition(i, j);
    dropHomesKnown_ = true;
    dropHomesFirst_ = firstNodePosition;
    dropHomesScale_ = localScale;
}

void Board::FillColumns(bool IsDrop, engine::Vector3 pos) {
    // Only a new marshmallow changes whether one may come, and one is the most a step makes.
    std::optional<bool> marshmallowAllowed;
    bool madeMarshmallow = false;
    const int rows = dropRows_;
    const LevelLoader* level = LevelLoader::instance.get();
    for (int j = 0; j < dropColumns_ && dropHoles_ > 0; ++j) {
        // A cell may get a new piece (CanGenerateNewItem) when it is empty and every cell above can
        // be crossed and is empty or holds a movable piece: the empty cells of the open stretch from
        // the top. New pieces go in bottom up and so never change what the cells above them see.
        int lowestHole = -1;
        for (int i = 0; i < rows; ++i) {
            const DropCell& c = DropCellAt(i, j);
            if (c.IsHole()) lowestHole = i;
            if (!c.node || !c.passable || (c.piece && !c.movable)) break;
        }
        int lowestNew = -1;
        int passThrough = -1;  // gap rows on top of the column, counted when first needed
        for (int i = lowestHole; i >= 0; --i) {
            DropCell& cell = DropCellAt(i, j);
            if (!cell.IsHole() || !cell.node->board) continue;

            std::optional<std::vector<ITEM_TYPE>> collectibles;
            bool collectibleCandidate = false;
            if (i == 0) {
                collectibles = CheckGenerateCollectible();
                if (collectibles && !collectibles->empty() && level) {
                    const auto& markers = level->collectibleGenerateMarkers;
                    collectibleCandidate =
                        markers.empty() || std::find(markers.begin(), markers.end(), j) != markers.end();
                }
            }
            if (!marshmallowAllowed.has_value()) marshmallowAllowed = CheckGenerateMarshmallow();

            engine::Vector3 spawn;
            if (pos != engine::Vector3::Zero()) {
                spawn = pos + engine::Vector3{0, kPitch, 0};
            } else {
                lowestNew = std::max(lowestNew, i);
                if (passThrough < 0) {
                    passThrough = 0;
                    for (int r = 0; r < rows; ++r) {
                        Node* n = DropCellAt(r, j).node;
                        if (!n || !n->tile || n->tile->type != TILE_TYPE::PASS_THROUGH) break;
                        ++passThrough;
                    }
                }
                // Every new piece of the column shifts up by the same amount: they start stacked in
                // their final order, the lowest just above the first row that is not a gap.
                spawn = NodeLocalPosition(i, j) + engine::Vector3{0, kPitch * static_cast<float>(lowestNew + 1 - passThrough), 0};
            }

            ITEM_TYPE kind = ITEM_TYPE::COOKIE_RAMDOM;
            if (collectibleCandidate && engine::Random::Range(0, 2) == 1) {
                kind = (*collectibles)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(collectibles->size())))];
            } else if (*marshmallowAllowed && !madeMarshmallow && engine::Random::Range(0, 2) == 1) {
                kind = ITEM_TYPE::MARSHMALLOW;
                madeMarshmallow = true;
            } else if (dropTime >= kLongCascade && level) {
                kind = CalmCookie(*this, *level, i, j);
            }
            if (Item* piece = cell.node->GenerateItem(kind)) {
                piece->entity()->SetPosition(IsDrop ? spawn : NodeLocalPosition(i, j));
                cell.piece = piece;
                cell.movable = piece->Movable();
                --dropHoles_;
            }
        }
    }
}

void Board::SlideDiagonally() {
    for (int i = dropRows_ - 1; i >= 0 && dropHoles_ > 0; --i) {
        for (int j = 0; j < dropColumns_ && dropHoles_ > 0; ++j) {
            DropCell& cell = DropCellAt(i, j);
            if (!cell.IsHole()) continue;
            Node* source = cell.node->GetSourceNode();
            if (!source || !source->item) continue;
            // Where the topmost piece of the source column is shown now, before anything moves:
            // the pieces that enter that column queue behind it.
            engine::Vector3 queue = ColumnFirstItemPosition(0, source->j);
            std::vector<engine::Vector3> path = cell.node->GetMovePath();
            // The source's own position always closes the route, wherever the cell sits.
            path.push_back(NodeLocalPosition(source->i, source->j));
            Item* piece = source->item.get();
            MovePiece(DropCellAt(source->i, source->j), cell);
            if (path.size() > 1) {
                std::reverse(path.begin(), path.end());
                piece->dropPath = std::move(path);
            }
            SettleFalls();
            FillColumns(true, queue);
        }
    }
}

namespace {

bool NearHome(engine::Vector3 shown, engine::Vector3 home) {
    return std::fabs(shown.x - home.x) <= kTolerance && std::fabs(shown.y - home.y) <= kTolerance;
}

}  // namespace

void Board::StartFalls() {
    KeepDropHomes();
    for (int j = 0; j < dropColumns_; ++j) {
        for (int i = dropRows_ - 1; i >= 0; --i) {
            const DropCell& cell = DropCellAt(i, j);
            Item* piece = cell.piece;
            if (!piece) continue;
            // What Drop does with a piece that is not falling and has no route: most pieces of a
            // board are at rest where they belong and stay, the others fall straight to their cell.
            if (!piece->dropping && piece->dropPath.empty() && piece->node.get() == cell.node && piece->board.get() == this) {
                const engine::Vector3 shownAt = piece->entity()->position();
                if (!NearHome(shownAt, cell.home)) piece->FallTo(*this, cell.node, shownAt, cell.home, false);
                continue;
            }
            piece->Drop();
        }
    }
}

// ---- pieces ---------------------------------------------------------------------------------

namespace {

// A fall's callbacks, made only for a fall that starts: most pieces of a board are already home.
auto WhenFallStarts(Item* item) {
    return [self = engine::Handle<Item>(item)] {
        if (Item* piece = self.get()) piece->OnStartDrop();
    };
}
auto WhenFallEnds(Item* item) {
    return [self = engine::Handle<Item>(item)] {
        if (Item* piece = self.get()) piece->OnCompleteDrop();
    };
}

}  // namespace

void Item::Drop() {
    Board* b = board.get();
    Node* cell = node.get();
    if (!b || !cell) return;
    // A piece still falling when a later refill hands it a lower cell keeps its one count on the
    // fall counter, but its fall is aimed again at the new cell; left alone it would land in the
    // cell it has already left, shown over a hole.
    const bool reaim = dropping;
    if (reaim) {
        if (fallingTo.get() == cell) return;
        engine::Tweens::Stop(entity(), "drop");
    }
    dropping = true;
    engine::Entity* object = entity();
    engine::Vector3 now = object->position();

    // A route leads to the cell it was found for; once the piece has been handed on (a straight
    // fall below the end of a slide) it would end in the wrong cell.
    const engine::Vector3 home = b->NodeLocalPosition(cell->i, cell->j);
    if (!dropPath.empty() &&
        (std::fabs(dropPath.back().x - home.x) > kTolerance || std::fabs(dropPath.back().y - home.y) > kTolerance))
        dropPath.clear();

    if (dropPath.size() < 2) {
        engine::Vector3 target = home;
        if (NearHome(now, target)) {
            if (reaim) {
                // Already where the new cell is: the fall it was counted for ends here.
                object->SetPosition(target);
                OnCompleteDrop();
            } else {
                dropping = false;
            }
            return;
        }
        FallTo(*b, cell, now, target, reaim);
        return;
    }

    if (!reaim) ++b->droppingItems;
    fallingTo = cell;
    // Extend the route straight up, in cell steps, to where the piece is shown now.
    float rise = now.y - dropPath.front().y;
    while (rise > kTolerance) {
        dropPath.insert(dropPath.begin(), dropPath.front() + engine::Vector3{0, kPitch, 0});
        rise -= kPitch;
    }
    // A re-aimed fall starts from wherever the piece is shown, so it does not jump.
    if (reaim && (std::fabs(now.x - dropPath.front().x) > kTolerance || std::fabs(now.y - dropPath.front().y) > kTolerance))
        dropPath.insert(dropPath.begin(), now);
    float duration = std::max(0.0f, (now.y - dropPath.back().y) / kPitch * TuningDropTime());
    engine::Tweens::MovePath(object, dropPath, duration)
        .SetEase(engine::Ease::Linear)
        .SetName("drop")
        .OnStart(WhenFallStarts(this))
        .OnComplete(WhenFallEnds(this));
}

void Item::FallTo(Board& b, Node* cell, engine::Vector3 shownAt, engine::Vector3 home, bool counted) {
    dropping = true;
    if (!counted) ++b.droppingItems;
    fallingTo = cell;
    // Fall time counts height only; a piece that is not above its cell gets there at once.
    float duration = std::max(0.0f, (shownAt.y - home.y) / kPitch * TuningDropTime());
    engine::Tweens::MoveTo(entity(), home, duration)
        .SetEase(engine::Ease::Linear)
        .SetName("drop")
        .OnStart(WhenFallStarts(this))
        .OnComplete(WhenFallEnds(this));
}

void Item::OnStartDrop() {}

void Item::OnCompleteDrop() {
    if (!dropping) return;
    if (AudioManager* audio = AudioManager::instance.get()) audio->DropAudio();
    dropPath.clear();
    fallingTo.reset();
    if (Board* b = board.get()) --b->droppingItems;
    dropping = false;
}
