// Building the board from the level description: cells, tiles and their borders, waffles, pieces,
// cages and the exit boxes of collectible levels; then recolouring until no run is ready-made.
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "match3/Board.h"
#include "match3/Cage.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/Tile.h"
#include "match3/Waffle.h"

namespace {

// Reads one cell of a layer by its order on the board. A layer shorter than the grid is allowed:
// with 60 entries, order 63 gives T{}, the enum value 0. The sign is tested before the cast,
// because -1 as a size_t would be a huge index.
template <class T>
T LayerAt(const std::vector<T>& layer, int order) {
    if (order < 0 || order >= static_cast<int>(layer.size())) return T{};
    return layer[static_cast<size_t>(order)];
}

// The component of a freshly made object, added when its template does not carry one.
template <class T>
T* Ensure(engine::Entity* object) {
    // The object is used without a null test, so callers must handle a failed Spawn first, either
    // by making a bare object or by skipping the cell.
    T* c = object->GetComponent<T>();
    return c ? c : object->AddComponent<T>();
}

// One collectible target among the four is enough. Both box passes ask this first, so markers left
// in a level without such a target place nothing.
bool HasCollectibleTarget(const LevelLoader& level) {
    return level.target1Type == TARGET_TYPE::COLLECTIBLE || level.target2Type == TARGET_TYPE::COLLECTIBLE ||
           level.target3Type == TARGET_TYPE::COLLECTIBLE || level.target4Type == TARGET_TYPE::COLLECTIBLE;
}

// Scans the whole item layer and stops at the first entry of a random kind. CanGenerateBoard uses
// the answer to decide whether the level needs a weighted colour at all.
bool LeavesPiecesToChance(const LevelLoader& level) {
    for (ITEM_TYPE t : level.itemLayerData)
        if (t == ITEM_TYPE::COOKIE_RAMDOM || t == ITEM_TYPE::GINGERBREAD_RANDOM || t == ITEM_TYPE::ROCK_CANDY_RANDOM)
            return true;
    return false;
}

// Cookies and weights are paired by index and the shorter list ends the count. Five cookies with
// weights {10, 0, 5} give 2: the zero weight is skipped and the last two cookies have no weight.
int WeightedColors(const LevelLoader& level) {
    int colors = 0;
    for (size_t k = 0; k < level.usingCookies.size() && k < level.cookieWeight.size(); ++k)
        if (level.cookieWeight[k] > 0) ++colors;
    return colors;
}

// Template paths made once: a board spawns dozens of each.
const std::string kNodeTemplate = "Prefabs/PlayScene/Node";
const std::string kMaskTemplate = "Prefabs/PlayScene/Mask";

// Returns references to static strings, which stay valid after the call and are built only once.
// Types other than light and dark share the NoneTile picture; GenerateTileLayer still stores the
// real type in the tile, and the falls depend on that.
const std::string& TileTemplate(TILE_TYPE type) {
    static const std::string light = "Prefabs/PlayScene/TileLayer/LightTile";
    static const std::string dark = "Prefabs/PlayScene/TileLayer/DarkTile";
    static const std::string none = "Prefabs/PlayScene/TileLayer/NoneTile";
    switch (type) {
        case TILE_TYPE::LIGHT_TILE: return light;
        case TILE_TYPE::DARD_TILE: return dark;
        default: return none;
    }
}

// A rounds limit for the recolouring: a level whose runs cannot be broken (one colour only) must
// not hang the start of the level.
constexpr int kMaxNoMatchRounds = 200;

}  // namespace

// The checks run in a fixed order, since the later ones dereference the level that the first one
// proves to exist. `why` is written only on refusal.
bool Board::CanGenerateBoard(std::string& why) {
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level) {
        why = "no level is loaded";
        return false;
    }
    if (level->row <= 0 || level->column <= 0) {
        why = "the grid is empty";
        return false;
    }
    // Having no weighted colour is acceptable when the level places every piece itself; it is
    // refused only if something has to be drawn.
    if (LeavesPiecesToChance(*level) && WeightedColors(*level) == 0) {
        why = "it leaves pieces to chance but no cookie colour has a positive weight";
        return false;
    }
    return true;
}

// Stricter than CanGenerateBoard, which it asks first; that also guarantees a loaded level for the
// dereferences below. GenerateBoard does not ask this one, so a level refused here can still be
// built.
bool Board::CanPlayLevel(std::string& why) {
    if (!CanGenerateBoard(why)) return false;
    // Tests for exactly one. Zero colours can reach this line only when no piece is left to
    // chance, because CanGenerateBoard has refused the other case.
    if (WeightedColors(*LevelLoader::instance) == 1) {
        // Every refill would line up with what is left, so the first cascade would never end.
        why = "only one cookie colour has a positive weight; every refill would make a new run and the cascade "
              "would never end (give at least two colours a weight)";
        return false;
    }
    // An optional hook: when none is set, the level passes. Its problems are joined into one text,
    // so two of them read "first; second".
    if (LevelLoader::playCheck) {
        const std::vector<std::string> problems = LevelLoader::playCheck(*LevelLoader::instance);
        if (!problems.empty()) {
            why = problems[0];
            for (size_t k = 1; k < problems.size(); ++k) why += "; " + problems[k];
            return false;
        }
    }
    return true;
}

// A refused level returns before `nodes` is touched, so the earlier cells stay listed. Ready-made
// runs are not removed here; GenerateNoMatches does that in a separate call and needs the pieces
// made by this one.
bool Board::GenerateBoard() {
    std::string why;
    if (!CanGenerateBoard(why)) {
        // The missing level may itself be the reason for the refusal, so the number falls back to
        // 0.
        int number = LevelLoader::instance ? LevelLoader::instance->level : 0;
        engine::Log::Info("level ", number, " cannot be generated: ", why);
        return false;
    }
    const LevelLoader& level = *LevelLoader::instance;
    nodes.clear();
    nodes.reserve(static_cast<size_t>(level.row * level.column));
    // Cells must be added row by row: ReadDropCells pairs `nodes` with its own cells by index.
    // With 9 columns, cell (2, 3) lands at index 2 * 9 + 3 = 21.
    for (int i = 0; i < level.row; ++i) {
        for (int j = 0; j < level.column; ++j) {
            engine::Entity* object = engine::Spawn(kNodeTemplate, entity());
            // The cell is the board's bookkeeping, not just a picture: it exists without its template.
            if (!object) object = engine::CreateObject("Node", entity());
            object->name = "Node " + std::to_string(NodeOrder(i, j));
            Node* node = Ensure<Node>(object);
            // The board link and coordinates are set before any layer is made, since the layer
            // passes place their objects by i and j.
            node->board = this;
            node->i = i;
            node->j = j;
            nodes.push_back(node);
        }
    }
    // The order matters. Borders compare neighbouring tiles, and whether a cell can store a piece
    // depends on its tile, so all tiles come first. The item layer and the column boxes both ask
    // CanStoreItem.
    GenerateTileLayer();
    GenerateTileBorder();
    GenerateWaffleLayer();
    GenerateItemLayer();
    GenerateCageLayer();
    GenerateCollectibleBoxByColumn();
    GenerateCollectibleBoxByNode();
    return true;
}

void Board::GenerateTileLayer() {
    const LevelLoader& level = *LevelLoader::instance;
    for (auto& handle : nodes) {
        Node* node = handle.get();
        if (!node) continue;
        TILE_TYPE type = LayerAt(level.tileLayerData, node->OrderOnBoard());
        engine::Entity* object = engine::Spawn(TileTemplate(type), node->entity());
        // Without its picture a tile still decides where pieces rest and fall.
        if (!object) object = engine::CreateObject("Tile", node->entity());
        object->name = "Tile";
        object->localPosition = NodeLocalPosition(node->i, node->j);
        Tile* tile = Ensure<Tile>(object);
        tile->type = type;
        tile->node = node;
        node->tile = tile;
    }
}

// A pass of its own, after all tiles exist. Done inside the tile loop, a cell would find no tile
// yet to its right or below and would draw borders in the middle of the board.
void Board::GenerateTileBorder() {
    for (auto& handle : nodes)
        if (Node* node = handle.get(); node && node->tile) node->tile->SetBorder();
}

void Board::GenerateWaffleLayer() {
    const LevelLoader& level = *LevelLoader::instance;
    for (auto& handle : nodes) {
        Node* node = handle.get();
        if (!node) continue;
        WAFFLE_TYPE type = LayerAt(level.waffleLayerData, node->OrderOnBoard());
        if (type == WAFFLE_TYPE::NONE) continue;
        // The template name contains the enum's number, so value 2 loads "waffle_2". Renumbering
        // WAFFLE_TYPE would change which picture a level gets.
        engine::Entity* object =
            engine::Spawn("Prefabs/Items/waffle_" + std::to_string(static_cast<int>(type)), node->entity());
        // Unlike a cell or a tile, a waffle without its template is left out entirely, and
        // node->waffle is not set.
        if (!object) continue;
        object->name = "Waffle";
        object->localPosition = NodeLocalPosition(node->i, node->j);
        Waffle* waffle = Ensure<Waffle>(object);
        waffle->type = type;
        waffle->node = node;
        node->waffle = waffle;
    }
}

void Board::GenerateItemLayer() {
    const LevelLoader& level = *LevelLoader::instance;
    for (auto& handle : nodes) {
        Node* node = handle.get();
        // Cells that cannot store a piece get neither piece nor mask, whatever the item layer says
        // for them.
        if (!node || !node->CanStoreItem()) continue;
        node->GenerateItem(LayerAt(level.itemLayerData, node->OrderOnBoard()));
        if (engine::Entity* mask = engine::Spawn(kMaskTemplate, node->entity())) {
            mask->name = "Mask";
            mask->localPosition = NodeLocalPosition(node->i, node->j);
        }
    }
}

void Board::GenerateCageLayer() {
    const LevelLoader& level = *LevelLoader::instance;
    for (auto& handle : nodes) {
        Node* node = handle.get();
        // CAGE_1 is the one type built here; any other value in the layer leaves the cell without
        // a cage.
        if (!node || LayerAt(level.cageLayerData, node->OrderOnBoard()) != CAGE_TYPE::CAGE_1) continue;
        engine::Entity* object = engine::Spawn("Prefabs/Items/cage_1", node->entity());
        if (!object) continue;
        object->name = "Cage";
        object->localPosition = NodeLocalPosition(node->i, node->j);
        Cage* cage = Ensure<Cage>(object);
        cage->type = CAGE_TYPE::CAGE_1;
        cage->node = node;
        node->cage = cage;
    }
}

namespace {
// The box is only a picture hung under the cell's entity: no pointer to it is kept. `dropBelow` is
// subtracted from y, which places it below the cell's own position.
void PlaceBox(Board& board, Node* node, float dropBelow) {
    engine::Entity* box = engine::Spawn("Prefabs/Items/collectible_box", node->entity());
    if (!box) return;
    box->name = "Box";
    box->localPosition = board.NodeLocalPosition(node->i, node->j) + engine::Vector3{0, -dropBelow, 0};
}
}  // namespace

// Markers are column numbers, and the box goes under the cell in the last row. A marker with no
// cell there, or whose cell cannot store a piece, is skipped.
void Board::GenerateCollectibleBoxByColumn() {
    const LevelLoader& level = *LevelLoader::instance;
    if (!HasCollectibleTarget(level)) return;
    for (int c : level.collectibleCollectColumnMarkers) {
        Node* node = GetNode(level.row - 1, c);
        if (node && node->CanStoreItem()) PlaceBox(*this, node, 0.86f);
    }
}

void Board::GenerateCollectibleBoxByNode() {
    const LevelLoader& level = *LevelLoader::instance;
    if (!HasCollectibleTarget(level)) return;
    for (auto& handle : nodes) {
        Node* node = handle.get();
        if (!node) continue;
        // Here markers are cell orders, not columns. The break stops a marker listed twice from
        // stacking two boxes on one cell.
        for (int marker : level.collectibleCollectNodeMarkers)
            if (marker == node->OrderOnBoard()) {
                PlaceBox(*this, node, 0.76f);
                break;
            }
    }
}

// Finds all runs, recolours their random pieces and searches again, because a new colour can
// complete another run nearby. It ends when no run is left, when nothing could be changed, or at
// the round limit.
void Board::GenerateNoMatches() {
    for (int round = 0;; ++round) {
        auto lists = GetMatches(FIND_DIRECTION::NONE, 3);
        if (lists.empty()) return;
        // Tested after a fresh search, so rounds 0 to 199 recolour and the result of the last one
        // is still checked before giving up.
        if (round == kMaxNoMatchRounds) {
            engine::Log::Info("GenerateNoMatches: ", lists.size(), " runs are left after ", round,
                              " rounds; the level has too few colours to break them");
            return;
        }
        bool recoloured = false;
        for (auto& list : lists) {
            // The shift restarts for each run and grows only with pieces that may change. Three
            // random pieces of colour 2 are given 2, 3 and 4, so they no longer match each other.
            int k = 0;
            for (Item* piece : list) {
                // Only pieces the level left to chance change colour.
                if (piece->OriginCookieType() != ITEM_TYPE::COOKIE_RAMDOM) continue;
                piece->GenerateColor(piece->color + k);
                ++k;
                recoloured = true;
            }
        }
        // With nothing recoloured the next search would find the same runs, so going on would only
        // use up the remaining rounds.
        if (!recoloured) {
            engine::Log::Info("GenerateNoMatches: ", lists.size(),
                              " runs are made of pieces the level placed itself; they stay");
            return;
        }
    }
}

// ---- Tile: border pieces --------------------------------------------------------------------

void Tile::SetBorder() {
    // Each side decides for itself: a tile surrounded by tiles gets no border, and one at a corner
    // of the board gets two pieces.
    SetBorderTop();
    SetBorderBottom();
    SetBorderLeft();
    SetBorderRight();
}

namespace {
// One border piece: `side` faces the empty neighbour; the two ends look at the cells on either
// side of it (diagonal first, then straight) to pick a bevel, a straight run or an outer corner.
void AddBorder(Tile& tile, std::string_view folder, std::string_view side, bool diag1, bool straight1,
               std::string_view bevel1, std::string_view corner1, bool diag2, bool straight2,
               std::string_view bevel2, std::string_view corner2, engine::Vector3 offset) {
    // The template's path is its folder and the piece's name.
    std::string path;
    path.reserve(folder.size() + 48);
    path.append(folder).append(side).append("_");
    // The diagonal cell wins over the straight one. For a top border with a tile to the left, none
    // diagonally and nothing on the right, the name becomes "top_top_right_corner".
    if (diag1) path.append(bevel1).append("_bevel_");
    else if (straight1) path.append(side).append("_");
    else path.append(corner1).append("_corner_");
    if (diag2) path.append(bevel2).append("_bevel");
    else if (straight2) path.append(side);
    else path.append(corner2).append("_corner");
    engine::Entity* tileObject = tile.entity();
    engine::Entity* piece = engine::Spawn(path, tileObject);
    if (!piece) return;
    // Copies the path from the end of the folder onwards, so the object is named after the piece
    // alone.
    piece->name.assign(path, folder.size());
    piece->SetPosition(tileObject->position() + offset);
    piece->localScale = tileObject->localScale;
}
}  // namespace

// The ends are passed left first, then right, matching the order of the words in the template
// names. Swapping them would load the mirrored piece.
void Tile::SetBorderTop() {
    Node* n = node.get();
    if (!n || NoTile() || TileNode(n->TopNeighbor())) return;
    AddBorder(*this, "Prefabs/PlayScene/TileLayer/Top/", "top", TileNode(n->TopLeftNeighbor()),
              TileNode(n->LeftNeighbor()), "left", "left", TileNode(n->TopRightNeighbor()),
              TileNode(n->RightNeighbor()), "right", "right", {0, borderPosition, 0});
}

void Tile::SetBorderBottom() {
    Node* n = node.get();
    if (!n || NoTile() || TileNode(n->BottomNeighbor())) return;
    AddBorder(*this, "Prefabs/PlayScene/TileLayer/Bottom/", "bottom", TileNode(n->BottomLeftNeighbor()),
              TileNode(n->LeftNeighbor()), "left", "left", TileNode(n->BottomRightNeighbor()),
              TileNode(n->RightNeighbor()), "right", "right", {0, -borderPosition, 0});
}

// For the vertical sides the first end is the top one and the second the bottom one, so the
// straight neighbours looked at are those above and below.
void Tile::SetBorderLeft() {
    Node* n = node.get();
    if (!n || NoTile() || TileNode(n->LeftNeighbor())) return;
    AddBorder(*this, "Prefabs/PlayScene/TileLayer/Left/", "left", TileNode(n->TopLeftNeighbor()),
              TileNode(n->TopNeighbor()), "top", "top", TileNode(n->BottomLeftNeighbor()),
              TileNode(n->BottomNeighbor()), "bottom", "bottom", {-borderPosition, 0, 0});
}

// Mirrors SetBorderLeft: the same top-to-bottom order of ends, with the right-hand diagonals and a
// positive x offset.
void Tile::SetBorderRight() {
    Node* n = node.get();
    if (!n || NoTile() || TileNode(n->RightNeighbor())) return;
    AddBorder(*this, "Prefabs/PlayScene/TileLayer/Right/", "right", TileNode(n->TopRightNeighbor()),
              TileNode(n->TopNeighbor()), "top", "top", TileNode(n->BottomRightNeighbor()),
              TileNode(n->BottomNeighbor()), "bottom", "bottom", {borderPosition, 0, 0});
}
