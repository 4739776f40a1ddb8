// The areas a breaker reaches, as lists of pieces in the order they are hit. A cell without a piece
// gives an empty entry; cells past the edge of the grid are left out.
#include <cstdlib>

#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"

namespace {
int Rows() { return LevelLoader::instance ? LevelLoader::instance->row : 0; }
int Columns() { return LevelLoader::instance ? LevelLoader::instance->column : 0; }

void Add(const Board& board, int i, int j, std::vector<engine::Handle<Item>>& out) {
    if (Node* n = board.GetNode(i, j)) out.push_back(n->item);
}
}  // namespace

std::vector<engine::Handle<Item>> Board::ItemAround(Node* node) const {
    std::vector<engine::Handle<Item>> around;
    if (!node) return around;
    for (int i = node->i - 1; i <= node->i + 1; ++i)
        for (int j = node->j - 1; j <= node->j + 1; ++j) Add(*this, i, j, around);
    return around;
}

std::vector<engine::Handle<Item>> Board::XCrossItems(Node* node) const {
    std::vector<engine::Handle<Item>> cross;
    if (!node) return cross;
    for (int i = 0; i < Rows(); ++i) {
        int reach = std::abs(i - node->i);
        // Both diagonals meet in one cell on the centre row.
        Add(*this, i, node->j - reach, cross);
        if (reach > 0) Add(*this, i, node->j + reach, cross);
    }
    return cross;
}

std::vector<engine::Handle<Item>> Board::ColumnItems(int column) const {
    std::vector<engine::Handle<Item>> items;
    if (column < 0 || column >= Columns()) return items;
    items.reserve(static_cast<size_t>(Rows()));
    for (int i = 0; i < Rows(); ++i) Add(*this, i, column, items);
    return items;
}

std::vector<engine::Handle<Item>> Board::RowItems(int row) const {
    std::vector<engine::Handle<Item>> items;
    if (row < 0 || row >= Rows()) return items;
    items.reserve(static_cast<size_t>(Columns()));
    for (int j = 0; j < Columns(); ++j) Add(*this, row, j, items);
    return items;
}

std::vector<engine::Handle<Item>> Board::GetAllSpecialItems() const {
    std::vector<engine::Handle<Item>> specials;
    for (const auto& cell : nodes) {
        Node* n = cell.get();
        Item* piece = n ? n->item.get() : nullptr;
        if (piece && (piece->type == ITEM_TYPE::COOKIE_RAINBOW || Item::IsBreaker(piece->type)))
            specials.push_back(piece);
    }
    return specials;
}
