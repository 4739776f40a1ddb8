#pragma once
// One grid cell. The cell object is the parent of its tile, waffle, piece and cage objects.
#include "engine/Object.h"
#include "match3/ItemType.h"

class Board;
class Tile;
class Waffle;
class Item;
class Cage;

class Node : public engine::Component {
public:
    engine::Handle<Board> board;
    engine::Handle<Tile> tile;       // set by generation
    engine::Handle<Waffle> waffle;   // under the piece
    engine::Handle<Item> item;       // the piece resting here
    engine::Handle<Cage> cage;       // over the piece
    engine::Handle<engine::GameObject> ovenActive;  // highlight while the oven booster aims here
    int i = 0;  // row, 0 = top
    int j = 0;  // column, 0 = left

    // Neighbours; none past the edge of the grid. Top is towards row 0.
    Node* LeftNeighbor() const;
    Node* RightNeighbor() const;
    Node* TopNeighbor() const;
    Node* BottomNeighbor() const;
    Node* TopLeftNeighbor() const;
    Node* TopRightNeighbor() const;
    Node* BottomLeftNeighbor() const;
    Node* BottomRightNeighbor() const;

    int OrderOnBoard() const;
    // Only light and dark tiles hold pieces.
    bool CanStoreItem() const;
    // Any tile but NONE lets a falling piece cross.
    bool CanGoThrough() const;

private:
    Node* Neighbor(int di, int dj) const;
};
