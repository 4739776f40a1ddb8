// Cell addressing and positions. Rows count down from the top; pieces fall towards higher rows.
#include <vector>

#include "engine/Log.h"
#include "engine/Render.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"

namespace {
int Rows() { return LevelLoader::instance ? LevelLoader::instance->row : 0; }
int Columns() { return LevelLoader::instance ? LevelLoader::instance->column : 0; }
}  // namespace

int Board::NodeOrder(int i, int j) const { return i * Columns() + j; }

Node* Board::GetNode(int row, int column) const {
    if (row < 0 || column < 0 || row >= Rows() || column >= Columns()) return nullptr;
    size_t order = static_cast<size_t>(row) * static_cast<size_t>(Columns()) + static_cast<size_t>(column);
    if (order >= nodes.size()) return nullptr;  // cells not built yet
    return nodes[order].get();
}

engine::Vector3 Board::CalculateFirstNodePosition() const {
    float p = NodeSize();
    return {(1 - Columns()) * p / 2, (Rows() - 1) * p / 2 - 1, 0};
}

engine::Vector3 Board::NodeLocalPosition(int i, int j) {
    if (firstNodePosition == engine::Vector3::Zero()) firstNodePosition = CalculateFirstNodePosition();
    float p = NodeSize();
    engine::Vector3 local{j * p + firstNodePosition.x, firstNodePosition.y - i * p + 1, 0};
    return local * localScale.x;
}

engine::Vector3 Board::ColumnFirstItemPosition(int i, int j) const {
    for (int r = i; r < Rows(); ++r) {
        Node* node = GetNode(r, j);
        if (!node) return engine::Vector3::Zero();
        if (Item* item = node->item.get()) return item->entity()->position();
    }
    return engine::Vector3::Zero();
}

std::vector<engine::Handle<Item>> Board::GetListItems() const {
    std::vector<engine::Handle<Item>> items;
    items.reserve(nodes.size());
    for (const auto& node : nodes) items.push_back(node ? node->item : engine::Handle<Item>());
    return items;
}

void Board::ScaleToScreen() {
    localScale = engine::Vector3::One();
    float sx = static_cast<float>(engine::Screen::width()) / 720.0f;
    float sy = static_cast<float>(engine::Screen::height()) / 1280.0f;
    engine::Log::Trace(engine::FormatPlaceholders("Board: screen ratios to 720 x 1280 are {0} across, {1} down",
                                                 {engine::ToText(sx), engine::ToText(sy)}));
    if (sx < sy) {
        localScale = {sx / sy, sx / sy, 1};
        entity()->localScale = localScale;
    }
}
