/*
 * Turns a cell's row and column into neighbour lookups through its board, a flat index using the
 * loaded level's width, and two tile tests that tell whether a piece may rest here or pass.
 */
#include "match3/Node.h"

#include "match3/Board.h"
#include "match3/LevelLoader.h"
#include "match3/Tile.h"

Node* Node::Neighbor(int di, int dj) const {
    Board* b = board.get();
    // No range check happens here; edge cells rely on GetNode answering null for positions off the
    // grid.
    return b ? b->GetNode(i + di, j + dj) : nullptr;
}

Node* Node::LeftNeighbor() const { return Neighbor(0, -1); }
Node* Node::RightNeighbor() const { return Neighbor(0, 1); }
Node* Node::TopNeighbor() const { return Neighbor(-1, 0); }
Node* Node::BottomNeighbor() const { return Neighbor(1, 0); }
Node* Node::TopLeftNeighbor() const { return Neighbor(-1, -1); }
Node* Node::TopRightNeighbor() const { return Neighbor(-1, 1); }
Node* Node::BottomLeftNeighbor() const { return Neighbor(1, -1); }
Node* Node::BottomRightNeighbor() const { return Neighbor(1, 1); }

int Node::OrderOnBoard() const {
    // Row by row: with 9 columns, row 2 and column 3 give 2 * 9 + 3 = 21.
    int columns = LevelLoader::instance ? LevelLoader::instance->column : 0;
    return i * columns + j;
}

bool Node::CanStoreItem() const {
    Tile* t = tile.get();
    return t && t->HoldsPieces();
}

bool Node::CanGoThrough() const {
    Tile* t = tile.get();
    return t && t->LetsPiecesThrough();
}
