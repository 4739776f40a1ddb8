#pragma once
// One grid cell. The cell object is the parent of its tile, waffle, piece and cage objects.
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "match3/CountedNodes.h"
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
    engine::Handle<engine::Entity> ovenActive;  // highlight while the oven booster aims here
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

    // ---- pieces: factory, runs, obstacles, refill (NodeFactory.cpp, BoardMatching.cpp,
    //      ItemDestroy.cpp, BoardDrop.cpp) ---------------------------------------------------------
    // Creates a piece of the kind on this cell and makes it the cell's piece; none for NONE, for
    // values outside the catalogue and when the template is missing.
    Item* GenerateItem(ITEM_TYPE type);
    Item* GenerateRandomCookie();
    Item* GenerateRandomGingerbread();
    Item* GenerateRandomRockCandy();
    Item* SpawnItem(ITEM_TYPE type);

    // The straight run through this cell's piece: none when there is no matchable piece, empty
    // when the run is shorter than `matches`.
    std::optional<std::vector<Item*>> FindMatches(FIND_DIRECTION direction, int matches) const;
    std::optional<std::vector<Item*>> FindMatches(FIND_DIRECTION direction, int matches, CountedNodes& scratch) const;
    // How many pieces the run of three or more through this cell holds; 0 without one.
    size_t RunSize() const;
    CountedNodes& FindMoreMatches(int color, CountedNodes& countedNodes, FIND_DIRECTION direction) const;

    void WaffleExplode();
    void CageExplode();

    // A storable cell whose column above is open: every cell above can be crossed and is empty
    // or holds a movable piece.
    bool CanGenerateNewItem() const;
    // The cell whose piece should fill this empty cell, or none.
    Node* GetSourceNode() const;
    // Positions from this cell up the route towards the source (the source itself left out).
    std::vector<engine::Vector3> GetMovePath() const;

    // ---- the oven booster's marker (BoardBooster.cpp) --------------------------------------------
    void AddOvenBoosterActive();
    void RemoveOvenBoosterActive();

private:
    Node* Neighbor(int di, int dj) const;
};
