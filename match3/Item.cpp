/*
 * Converts a piece's kind between the plain cookie and the breakers of the same colour, and tells
 * whether a piece may move and what the level put on its cell. Each conversion reduces the kind to
 * a colour number, then builds the wanted kind from it. Only Deserialize changes the piece.
 */
#include "match3/Item.h"

#include <cmath>

#include "match3/Cage.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"

namespace {
// Colour of a plain cookie, a column, row or bomb breaker, or an X breaker; 0 for anything else.
int BreakableColor(ITEM_TYPE t) {
    // Four consecutive kinds share a colour: cookie, column, row, bomb. Adding one first keeps
    // them together, so 7 to 10 all give 2.
    if (KindIn(t, 3, 26)) return (ToInt(t) + 1) / 4;
    if (KindIn(t, 48, 53)) return ToInt(t) - 47;
    return 0;
}
}  // namespace

bool Item::Movable() const {
    if (IsChocolate() || IsRockCandy()) return false;
    Node* n = node.get();
    // The cage belongs to the cell, so a piece is held only while it sits there.
    if (n && n->cage && n->cage->type == CAGE_TYPE::CAGE_1) return false;
    return true;
}

ITEM_TYPE Item::GetCookie(ITEM_TYPE check) {
    int c = BreakableColor(check);
    return c ? ToItemType(4 * c - 1) : ITEM_TYPE::NONE;
}
ITEM_TYPE Item::GetColumnBreaker(ITEM_TYPE check) {
    int c = BreakableColor(check);
    return c ? ToItemType(4 * c) : ITEM_TYPE::NONE;
}
ITEM_TYPE Item::GetRowBreaker(ITEM_TYPE check) {
    int c = BreakableColor(check);
    return c ? ToItemType(4 * c + 1) : ITEM_TYPE::NONE;
}
ITEM_TYPE Item::GetBombBreaker(ITEM_TYPE check) {
    int c = BreakableColor(check);
    return c ? ToItemType(4 * c + 2) : ITEM_TYPE::NONE;
}
ITEM_TYPE Item::GetXBreaker(ITEM_TYPE check) {
    int c = BreakableColor(check);
    return c ? ToItemType(47 + c) : ITEM_TYPE::NONE;
}

ITEM_TYPE Item::GetColRowBreaker(ITEM_TYPE check, engine::Vector3 direction) {
    if (std::fabs(direction.x) > std::fabs(direction.y)) return GetRowBreaker(check);
    return GetColumnBreaker(check);
}

// Looks up the current cell, so the answer changes once the piece swaps or falls.
ITEM_TYPE Item::OriginCookieType() const {
    const LevelLoader* loader = LevelLoader::instance.get();
    const Node* n = node.get();
    if (!loader || !n) return ITEM_TYPE::NONE;
    int order = n->OrderOnBoard();
    if (order < 0 || order >= static_cast<int>(loader->itemLayerData.size())) return ITEM_TYPE::NONE;
    return loader->itemLayerData[order];
}

// A missing or non-integer field keeps its present value.
void Item::Deserialize(const engine::Json& fields) {
    if (auto t = fields.find("type"); t != fields.end() && t->is_number_integer())
        type = ToItemType(t->get<int>());
    if (auto c = fields.find("color"); c != fields.end() && c->is_number_integer()) color = c->get<int>();
}
