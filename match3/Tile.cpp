/*
 * Reads a tile's kind and border distance from data, where an absent or mistyped field keeps its
 * default, and tests cells through Node.
 */
#include "match3/Tile.h"

#include "match3/Node.h"

bool Tile::TileNode(const Node* check) const { return check && check->CanStoreItem(); }

void Tile::Deserialize(const engine::Json& fields) {
    if (auto t = fields.find("type"); t != fields.end() && t->is_number_integer())
        type = static_cast<TILE_TYPE>(t->get<int>());
    if (auto b = fields.find("borderPosition"); b != fields.end() && b->is_number())
        borderPosition = b->get<float>();
}
