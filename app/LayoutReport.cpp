#include "app/LayoutReport.h"

#include <cmath>

#include "engine/Files.h"
#include "engine/UI.h"
#include "match3/Board.h"
#include "match3/Node.h"
#include "match3/Tile.h"
#include "meta/HelpPopup.h"
#include "meta/map/MapScroll.h"
#include "ui/Popup.h"

using namespace engine;

namespace LayoutReport {
namespace {

// Dialogs and lessons sit over the scene; everything else on a canvas is the scene's interface.
bool InDialog(const Entity* o) {
    for (; o; o = o->parent())
        if (o->GetComponent<Popup>() || o->GetComponent<HelpPopup>()) return true;
    return false;
}

// A plain colour layer (a dimmer, a lesson's dim, a panel's fill) or a picture across the whole
// screen and half its height or more (the map's scenery) is a background, not something to read
// or press.
bool IsBackground(const UIImage& image, const UI::ScreenBox& box) {
    if (!image.sprite) return true;
    return box.w >= static_cast<float>(Screen::width()) && box.h >= static_cast<float>(Screen::height()) / 2;
}

// The map's scrolled content is whole only where it is scrolled into view; what the screen edge
// cuts is on its way in or out, not misplaced, and is left out.
bool ScrolledAway(const Entity* o, const UI::ScreenBox& box) {
    const bool inside = box.x >= 0 && box.y >= 0 && box.x + box.w <= static_cast<float>(Screen::width()) &&
                        box.y + box.h <= static_cast<float>(Screen::height());
    if (inside) return false;
    for (; o; o = o->parent())
        if (o->GetComponent<MapScroll>()) return true;
    return false;
}

void AddCanvasElements(std::vector<Element>& out, Renderer* measure) {
    UI::VisitShown([&](Entity* o, Entity* canvas) {
        if (o == canvas) return;
        UI::ScreenBox box;
        if (!UI::ScreenBoxOf(o, box) || box.w <= 0 || box.h <= 0 || ScrolledAway(o, box)) return;
        const std::string layer = InDialog(o) ? "dialog" : "ui";
        auto add = [&](const char* kind, float textPx) {
            out.push_back({o->name, kind, layer, box.x, box.y, box.w, box.h, textPx});
        };
        auto* image = o->GetComponent<UIImage>();
        const bool drawnImage = image && image->enabled && image->color.a * image->rendererAlpha > 0;
        // A dim that takes touches (a lesson's mask) is still a background.
        if (drawnImage && IsBackground(*image, box)) add("background", 0);
        else if (auto* button = o->GetComponent<UIButton>(); button && button->enabled) add("button", 0);
        else if (drawnImage) add("image", 0);
        if (auto* text = o->GetComponent<UIText>(); text && text->enabled && !text->text.empty()) {
            const float own = text->fontSize * Canvas::Scale() * std::fabs(o->lossyScale().y / canvas->lossyScale().y);
            float drawn = own;
            if (measure)
                drawn = text->wrap ? WrapToBox(*measure, text->text, own, box.w, box.h).sizePx
                                   : FittedTextSize(*measure, text->text, own, box.w);
            add("text", drawn);
        }
    });
}

Element BoxOf(const Entity* o, float size, const char* kind, const char* name) {
    const Camera& camera = Camera::main();
    const Vector3 scale = o->lossyScale();
    const float w = size * std::fabs(scale.x) * camera.PixelsPerUnit(), h = size * std::fabs(scale.y) * camera.PixelsPerUnit();
    const Vector3 at = camera.WorldToScreenPoint(o->position());
    const float top = static_cast<float>(Screen::height()) - at.y;
    return {name, kind, "board", at.x - w / 2, top - h / 2, w, h, 0};
}

void AddBoardElements(std::vector<Element>& out) {
    Entity* object = Find("Board");
    const Board* board = object ? object->GetComponent<Board>() : nullptr;
    if (!board) return;
    for (const auto& handle : board->nodes) {
        const Node* node = handle.get();
        const Tile* tile = node ? node->tile.get() : nullptr;
        if (!tile || tile->type == TILE_TYPE::NONE) continue;
        out.push_back(BoxOf(node->entity(), board->NodeSize(), "cell",
                            ("Cell " + std::to_string(node->i) + "," + std::to_string(node->j)).c_str()));
    }
    // The baskets that collect pieces leaving the board.
    for (Entity* o : AllObjects())
        if (o->name == "Box" && !o->destroyed() && o->activeInHierarchy() && o->parent() &&
            o->parent()->GetComponent<Node>())
            if (const auto* sprite = o->GetComponent<SpriteRenderer>()) {
                const Vector3 size = sprite->BoundsSize();
                Element e = BoxOf(o, 1, "exit", "Exit");
                const float cx = e.x + e.w / 2, cy = e.y + e.h / 2;
                e.w *= size.x, e.h *= size.y;
                e.x = cx - e.w / 2, e.y = cy - e.h / 2;
                out.push_back(e);
            }
}

}  // namespace

std::vector<Element> Collect(Renderer* measure) {
    std::vector<Element> out;
    AddBoardElements(out);
    AddCanvasElements(out, measure);
    return out;
}

nlohmann::ordered_json ToJson(const std::vector<Element>& elements) {
    auto list = nlohmann::ordered_json::array();
    auto round = [](float v) { return std::round(v * 10) / 10; };
    for (const auto& e : elements) {
        nlohmann::ordered_json one;
        one["name"] = e.name;
        one["kind"] = e.kind;
        one["rect"] = {round(e.x), round(e.y), round(e.w), round(e.h)};
        one["layer"] = e.layer;
        one["textPx"] = round(e.textPx);
        list.push_back(std::move(one));
    }
    nlohmann::ordered_json report;
    report["screen"] = {Screen::width(), Screen::height()};
    report["elements"] = std::move(list);
    return report;
}

bool Write(const std::string& file, Renderer* measure, std::string& error) {
    if (WriteFileAtomic(file, ToJson(Collect(measure)).dump(1) + "\n")) return true;
    error = "cannot write the layout report " + file;
    return false;
}

}  // namespace LayoutReport
