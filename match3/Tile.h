#pragma once
// The floor of a cell: its kind decides whether pieces may rest or pass.
#include "engine/Object.h"
#include "match3/ItemType.h"

class Node;

class Tile : public engine::Component {
public:
    TILE_TYPE type = TILE_TYPE::NONE;
    engine::Handle<Node> node;
    float borderPosition = 0.55f;  // border pieces sit this far from the tile centre

    // True for NONE and PASS_THROUGH: nothing rests here.
    bool NoTile() const { return type == TILE_TYPE::NONE || type == TILE_TYPE::PASS_THROUGH; }
    // Only light and dark tiles hold pieces; any tile but NONE lets a falling piece cross.
    bool HoldsPieces() const { return type == TILE_TYPE::LIGHT_TILE || type == TILE_TYPE::DARD_TILE; }
    bool LetsPiecesThrough() const { return type != TILE_TYPE::NONE; }
    // True when `check` is a playable cell; false for none.
    bool TileNode(const Node* check) const;

    // Border pieces on the sides that face no playable cell (BoardGeneration.cpp).
    void SetBorder();
    void SetBorderTop();
    void SetBorderBottom();
    void SetBorderLeft();
    void SetBorderRight();

    void Deserialize(const engine::Json& fields) override;
};
