// Cell addressing and positions. Rows count down from the top; pieces fall towards higher rows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "match3/UITarget.h"
#include "match3/UITop.h"

namespace {
// With no level loaded the size is 0 by 0, so a loop over the rows runs no times.
int Rows() {
    const LevelLoader* level = LevelLoader::instance.get();
    return level ? level->row : 0;
}
int Columns() {
    const LevelLoader* level = LevelLoader::instance.get();
    return level ? level->column : 0;
}
}  // namespace

// Row by row: with 9 columns, row 2 column 3 gives 21. Nothing is range-checked, so column 9 of
// row 2 would name the first cell of row 3.
int Board::NodeOrder(int i, int j) const { return i * Columns() + j; }

// Centres the columns on x = 0: 9 columns run from -4p to 4p. The 1 taken from y is added back in
// NodeLocalPosition, so the rows centre on 0 as well.
engine::Vector3 Board::CalculateFirstNodePosition() const {
    float p = NodeSize();
    return {(1 - Columns()) * p / 2, (Rows() - 1) * p / 2 - 1, 0};
}

engine::Vector3 Board::NodeLocalPosition(int i, int j) {
    // Zero means not worked out yet. The corner is then kept, so the level must be loaded before
    // the first call, and a later change of grid size has no effect until the field is zeroed.
    if (firstNodePosition == engine::Vector3::Zero()) firstNodePosition = CalculateFirstNodePosition();
    float p = NodeSize();
    engine::Vector3 local{j * p + firstNodePosition.x, firstNodePosition.y - i * p + 1, 0};
    // One factor serves both axes because ScaleToScreen shrinks x and y equally.
    return local * localScale.x;
}

// Looks from row i downwards for the first piece. A missing node ends the search, and zero stands
// for nothing found.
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
    // Empty cells keep their place as empty handles, so an index here matches the one in nodes and
    // callers must test each entry.
    for (const auto& node : nodes) items.push_back(node ? node->item : engine::Handle<Item>());
    return items;
}

namespace {
void GrowBounds(const engine::Entity* o, engine::Vector3& low, engine::Vector3& high, bool& any) {
    // An inactive object hides its whole subtree, while one without a sprite still has its
    // children measured.
    if (!o->activeSelf()) return;
    if (const auto* sprite = o->GetComponent<engine::SpriteRenderer>()) {
        const engine::Vector3 size = sprite->BoundsSize(), scale = o->lossyScale(), at = o->position();
        const float hw = std::fabs(size.x * scale.x) / 2, hh = std::fabs(size.y * scale.y) / 2;
        if (hw > 0 && hh > 0) {
            low = {std::min(low.x, at.x - hw), std::min(low.y, at.y - hh), 0};
            high = {std::max(high.x, at.x + hw), std::max(high.y, at.y + hh), 0};
            any = true;
        }
    }
    for (const engine::Entity* child : o->children()) GrowBounds(child, low, high, any);
}

// The top or bottom pixel row (y down) of a bar, or `fallback` when the bar is not there.
float BarEdge(const engine::Entity* bar, bool bottomEdge, float fallback) {
    engine::UI::ScreenBox box;
    if (!bar || !bar->activeInHierarchy() || !engine::UI::ScreenBoxOf(bar, box)) return fallback;
    return bottomEdge ? box.y + box.h : box.y;
}
}  // namespace

bool Board::DrawnBounds(engine::Vector3& low, engine::Vector3& high) const {
    // Inside out, so the first sprite replaces both corners. When the result is false they still
    // hold these values and mean nothing.
    low = {1e9f, 1e9f, 0};
    high = {-1e9f, -1e9f, 0};
    bool any = false;
    for (const engine::Entity* child : entity()->children()) GrowBounds(child, low, high, any);
    return any;
}

void Board::BoardBand(float& top, float& bottom) const {
    const float h = static_cast<float>(engine::Screen::height());
    const ::UITop* bar = UITop.get();
    top = BarEdge(bar ? bar->entity() : engine::Find("TopBar"), true, 0);
    const ::UITarget* targets = UITarget.get();
    // The higher of the two lower bars ends the band; an absent one counts as the screen's bottom.
    bottom = std::min(BarEdge(targets ? targets->entity() : engine::Find("TargetBar"), false, h),
                      BarEdge(engine::Find("BoosterBar"), false, h));
    // Bars that leave no room between them are ignored and the whole screen is used.
    if (bottom <= top) top = 0, bottom = h;
}

void Board::ScaleToScreen() {
    localScale = engine::Vector3::One();
    float sx = static_cast<float>(engine::Screen::width()) / 720.0f;
    float sy = static_cast<float>(engine::Screen::height()) / 1280.0f;
    if (engine::Log::TraceWanted())
        engine::Log::Trace(engine::FormatPlaceholders("Board: screen ratios to 720 x 1280 are {0} across, {1} down",
                                                     {engine::ToText(sx), engine::ToText(sy)}));
    engine::Camera& camera = engine::Camera::main();
    camera.position = {};
    engine::Vector3 low, high;  // the board stands at the origin, not yet scaled
    if (!DrawnBounds(low, high)) return;
    // A little air between the board and the bars and the sides.
    constexpr float kAirUnits = 10;
    const float unitPx = engine::Canvas::Scale(), ppu = camera.PixelsPerUnit();
    float top = 0, bottom = 0;
    BoardBand(top, bottom);
    const float bandPx = bottom - top - 2 * kAirUnits * unitPx;
    const float widePx = (engine::Canvas::FrameSize().x - 2 * kAirUnits) * unitPx;
    // Never enlarges: 930 free pixels for a board 1000 pixels high give 0.93, unless the width
    // asks for less.
    float fit = std::min({1.0f, bandPx / ((high.y - low.y) * ppu), widePx / ((high.x - low.x) * ppu)});
    if (!(fit > 0)) fit = 1;
    if (fit < 1) {
        localScale = {fit, fit, 1};
        entity()->localScale = localScale;
    }
    // The camera looks at the board's middle from where the band's middle is on the screen.
    const float middleY = (low.y + high.y) / 2 * localScale.x;
    const float bandMiddleUp = static_cast<float>(engine::Screen::height()) - (top + bottom) / 2;
    // On a 1280 high screen with a band from 150 to 1100, the band's middle is 15 pixels above the
    // screen's, so the camera sits 15 pixels' worth below the board's middle.
    camera.position = {0, middleY - (bandMiddleUp - static_cast<float>(engine::Screen::height()) / 2) / ppu, 0};
}
