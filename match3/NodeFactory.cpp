// The piece factory: every piece on the board is made here, and a piece changes kind in place
// (cookie to breaker, to rainbow, to a new colour) without leaving its cell.
#include <array>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/PieceTemplates.h"
#include "match3/TemplateSprite.h"

namespace {

int V(ITEM_TYPE t) { return static_cast<int>(t); }

// Indexed by colour code minus one, so the order is fixed: code 1 is blue and code 6 is yellow.
// The explosion names further down follow the same order.
const char* const kColorWords[] = {"blue", "green", "orange", "purple", "red", "yellow"};

// The colour must be 1..6, since it indexes the table unchecked; callers test the range first.
std::string CookiePath(int color, const char* suffix) {
    return std::string("Prefabs/Cookies/") + kColorWords[color - 1] + suffix;
}

}  // namespace

namespace {
// Relies on the numeric layout of ITEM_TYPE, so renumbering the enum means changing these ranges
// and those in ItemColorOf together. Values outside every range give an empty path, which
// SpawnItem takes as "no piece".
std::string MakeItemTemplatePath(ITEM_TYPE type) {
    int v = V(type);
    if (type == ITEM_TYPE::COOKIE_RAINBOW) return "Prefabs/Cookies/rainbow";
    if (v >= 3 && v <= 26) {
        static const char* const suffixes[] = {"", "_column_breaker", "_row_breaker", "_bomb_breaker"};
        // Each colour owns four consecutive values: plain, column, row, bomb. Value 14 gives 15 /
        // 4 = 3 and 15 % 4 = 3, so "orange_bomb_breaker"; value 3 gives colour 1 with no suffix,
        // the plain blue cookie.
        return CookiePath((v + 1) / 4, suffixes[(v + 1) % 4]);
    }
    if (v >= 48 && v <= 53) return CookiePath(v - 47, "_x_breaker");
    if (type == ITEM_TYPE::MARSHMALLOW) return "Prefabs/Items/marshmallow";
    if (v >= 29 && v <= 34) return "Prefabs/Items/gingerbread_" + std::to_string(v - 28);
    if (v >= 35 && v <= 40) return "Prefabs/Items/chocolate_" + std::to_string(v - 34);
    if (v >= 42 && v <= 47) return "Prefabs/Items/rock_candy_" + std::to_string(v - 41);
    if (v >= 54 && v <= 73) return "Prefabs/Items/collectible_" + std::to_string(v - 53);
    return {};
}

const std::string kNoPath;
// Sizes the path table and bounds its lookup. GenerateItem repeats the same limit as a literal, so
// a kind added at the end needs both raised.
constexpr int kLastItemType = 73;
}  // namespace

const std::string& ItemTemplatePath(ITEM_TYPE type) {
    // Built once, on the first call, so later calls return a reference without building strings.
    static const auto paths = [] {
        std::array<std::string, kLastItemType + 1> all;
        for (int v = 0; v <= kLastItemType; ++v) all[static_cast<size_t>(v)] = MakeItemTemplatePath(ToItemType(v));
        return all;
    }();
    const int v = V(type);
    return v >= 0 && v <= kLastItemType ? paths[static_cast<size_t>(v)] : kNoPath;
}

// Mirrors the ranges of MakeItemTemplatePath. The code alone does not identify a kind: a blue
// cookie (3), the first gingerbread (29) and the first collectible (54) all give 1, and
// collectibles run up to 20, past the six real colours.
int ItemColorOf(ITEM_TYPE type) {
    int v = V(type);
    if (v >= 3 && v <= 26) return (v + 1) / 4;
    if (v >= 48 && v <= 53) return v - 47;
    if (v >= 29 && v <= 34) return v - 28;
    if (v >= 42 && v <= 47) return v - 41;
    if (v >= 54 && v <= 73) return v - 53;
    return 0;  // rainbow, marshmallow, chocolate
}

const std::string& CookieTemplatePath(int color) {
    static const auto paths = [] {
        std::array<std::string, 6> all;
        for (int c = 1; c <= 6; ++c) all[static_cast<size_t>(c - 1)] = CookiePath(c, "");
        return all;
    }();
    return color >= 1 && color <= 6 ? paths[static_cast<size_t>(color - 1)] : kNoPath;
}

const std::string& CookieExplosionPath(int color) {
    static const auto paths = [] {
        static const char* const names[] = {"Blue", "Green", "Orange", "Purple", "Red", "Yellow"};
        std::array<std::string, 6> all;
        for (size_t c = 0; c < 6; ++c) all[c] = std::string("Effects/Cookie Explosion (") + names[c] + ")";
        return all;
    }();
    return color >= 1 && color <= 6 ? paths[static_cast<size_t>(color - 1)] : kNoPath;
}

// ---- Node: the factory ---------------------------------------------------------------------

Item* Node::GenerateItem(ITEM_TYPE type) {
    // Random placeholders have no template of their own, so they are turned into a concrete kind
    // before the range test and the spawn.
    switch (type) {
        case ITEM_TYPE::COOKIE_RAMDOM: return GenerateRandomCookie();
        case ITEM_TYPE::GINGERBREAD_RANDOM: return GenerateRandomGingerbread();
        case ITEM_TYPE::ROCK_CANDY_RANDOM: return GenerateRandomRockCandy();
        default: break;
    }
    if (V(type) < 2 || V(type) > 73) return nullptr;
    return SpawnItem(type);
}

Item* Node::GenerateRandomCookie() {
    LevelLoader* loader = LevelLoader::instance.get();
    // When no cookie has any weight the draw is NONE, whose path is empty, so the result is null
    // and the cell keeps what it had.
    return loader ? SpawnItem(loader->RandomCookie()) : nullptr;
}

Item* Node::GenerateRandomGingerbread() {
    LevelLoader* loader = LevelLoader::instance.get();
    if (!loader) return nullptr;
    // Gingerbread men take the cookie weights, not their own.
    int color = ItemColorOf(loader->RandomCookie());
    // A draw without a cookie colour, such as NONE or a rainbow, has code 0 and makes no piece;
    // without this test the sum below would land just before GINGERBREAD_1.
    if (color < 1 || color > 6) return nullptr;
    return SpawnItem(ToItemType(V(ITEM_TYPE::GINGERBREAD_1) + color - 1));
}

Item* Node::GenerateRandomRockCandy() {
    LevelLoader* loader = LevelLoader::instance.get();
    if (!loader) return nullptr;
    // Only the colour of the drawn cookie is used, so rock candy also follows the cookie weights:
    // a purple draw, code 4, gives ROCK_CANDY_1 + 3.
    int color = ItemColorOf(loader->RandomCookie());
    if (color < 1 || color > 6) return nullptr;
    return SpawnItem(ToItemType(V(ITEM_TYPE::ROCK_CANDY_1) + color - 1));
}

// The single place where a piece is created and tied to its cell. It replaces the cell's `item`
// handle without looking at or removing an earlier piece, so callers should pass an empty cell or
// deal with the old piece themselves.
Item* Node::SpawnItem(ITEM_TYPE type) {
    const std::string& path = ItemTemplatePath(type);
    if (path.empty()) return nullptr;
    engine::Entity* object = engine::Spawn(path, entity());
    if (!object) return nullptr;
    object->name = "Item";
    Board* owner = board.get();
    if (owner) object->localPosition = owner->NodeLocalPosition(i, j);
    Item* piece = object->GetComponent<Item>();
    // A template need not carry an Item component; one is added when it is absent.
    if (!piece) piece = object->AddComponent<Item>();
    piece->node = this;
    piece->board = board;
    piece->type = type;
    piece->color = ItemColorOf(type);
    object->localScale = entity()->localScale;
    item = piece;
    // Comes last, so the board is told about a piece whose cell, kind and colour are already set.
    if (owner) owner->NotePieceMade(piece);
    return piece;
}

// ---- Item: changes of kind in place ---------------------------------------------------------

void Item::ChangeSpriteAndType(int itemColor) {
    if (itemColor < 1 || itemColor > 6) return;
    // The inverse of (v + 1) / 4 for plain cookies: colour 3 gives 11. Any breaker form is lost,
    // and `color` is left to the caller, as GenerateColor does.
    type = ToItemType(4 * itemColor - 1);
    CopyTemplateSprite(entity(), CookieTemplatePath(itemColor));
}

void Item::ChangeToRainbow() {
    // Code 0 matches what ItemColorOf gives for a rainbow, so the piece no longer counts as any of
    // the colours 1..6.
    color = 0;
    type = ITEM_TYPE::COOKIE_RAINBOW;
    CopyTemplateSprite(entity(), ItemTemplatePath(type));
}

void Item::ChangeToBombBreaker() {
    // Pieces that are not cookies stay as they are. `color` needs no update, because the breaker
    // keeps the cookie's colour.
    if (!IsCookie()) return;
    type = GetBombBreaker(type);
    CopyTemplateSprite(entity(), ItemTemplatePath(type));
}

void Item::ChangeToXBreaker() {
    if (!IsCookie()) return;
    type = GetXBreaker(type);
    CopyTemplateSprite(entity(), ItemTemplatePath(type));
}

void Item::ChangeToColRowBreaker() {
    if (!IsCookie()) return;
    // The upper bound is exclusive, so the draw is 0 or 1: column or row with equal chance.
    type = engine::Random::Range(0, 2) == 0 ? GetColumnBreaker(type) : GetRowBreaker(type);
    CopyTemplateSprite(entity(), ItemTemplatePath(type));
}

void Item::SetRandomNextType() {
    if (!IsCookie()) return;
    // Only records the choice in `next`; the current type and picture stay unchanged.
    next = engine::Random::Range(0, 2) == 0 ? GetColumnBreaker(type) : GetRowBreaker(type);
}

void Item::GenerateColor(int except) {
    const LevelLoader* loader = LevelLoader::instance.get();
    // An empty list has to stop here, since the fallback below indexes it and takes a remainder by
    // its size.
    if (!loader || loader->usingColors.empty()) return;
    const std::vector<int>& colors = loader->usingColors;

    // A colour is a candidate when it is not `except` and no piece above, left or right wears it;
    // the cell below does not count.
    Node* cell = node.get();
    Node* around[3] = {cell ? cell->TopNeighbor() : nullptr, cell ? cell->LeftNeighbor() : nullptr,
                       cell ? cell->RightNeighbor() : nullptr};
    std::array<int, 6> candidates{};  // a level has at most six colours
    int count = 0;
    for (int c : colors) {
        if (c == except) continue;
        bool taken = false;
        for (Node* n : around)
            if (n && n->item && n->item->color == c) taken = true;
        // The bound keeps the write inside the fixed array even if the level lists more than six
        // entries.
        if (!taken && count < static_cast<int>(candidates.size())) candidates[static_cast<size_t>(count++)] = c;
    }

    int colour;
    if (count > 0) {
        colour = candidates[static_cast<size_t>(engine::Random::Range(0, count))];
    } else {
        size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(colors.size())));
        colour = colors[k];
        // Boxed in on every side: step to the colour after the excluded one, so the piece still
        // changes whenever the level has a second colour.
        if (colour == except) colour = colors[(k + 1) % colors.size()];
    }
    color = colour;
    ChangeSpriteAndType(colour);
}
