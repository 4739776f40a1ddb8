#include "meta/LessonPlacement.h"

#include <algorithm>
#include <cmath>

#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "meta/Help.h"

using namespace engine;

namespace LessonPlacement {
namespace {

// Where the overlays were drawn: a 9-column board of 0.96-unit cells, 80 units to a scene unit,
// centred on the screen, and the two bars below it.
constexpr float kDrawnPitch = 0.96f * 80.0f;
const Vector3 kDrawnTargets{0, -405, 0}, kDrawnBoosters{0, -507, 0};
constexpr float kBannerUnits = 80;  // the advertisement strip along the bottom edge
constexpr float kGap = 12;

struct Box {
    float l = 0, r = 0, b = 0, t = 0;  // canvas units, y up
    bool Meets(const Box& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
    Box Join(const Box& o) const { return {std::min(l, o.l), std::max(r, o.r), std::min(b, o.b), std::max(t, o.t)}; }
};
// Where the praise dialogs (GreatPopup and its kin, 600 x 160) open: the middle of the screen.
const Box kPraise{-300, 300, -80, 80};

// A design point is carried to the screen as shown + (p - drawn) * scale.
struct Carry {
    Vector3 drawn, shown;
    float scale = 1;
    Vector3 Of(Vector3 p) const { return shown + (p - drawn) * scale; }
};

Vector3 SceneToCanvas(Vector3 scene) { return Canvas::ScreenToCanvas(Camera::main().WorldToScreenPoint(scene)); }

Vector3 CanvasOf(const Entity* element) {
    const Entity* canvas = Find("Canvas");
    return canvas ? canvas->InverseTransformPoint(element->position()) : element->position();
}

// The canvas units one scene unit takes on the screen now.
float CanvasPerScene() { return Camera::main().PixelsPerUnit() / Canvas::Scale(); }

bool TaughtCell(const Board& board, int& from) {
    const LevelLoader* level = LevelLoader::instance.get();
    const Help* help = Help::instance.get();
    if (!level || !help || level->column < 1) return false;
    const int cells = level->row * level->column;
    if (Item::HelpSwapAccepted(Help::Level(), help->step, SWAP_DIRECTION::TOP, -1)) return false;
    for (int cell = 0; cell < cells; ++cell)
        if (Item::HelpSwapAccepted(Help::Level(), help->step, SWAP_DIRECTION::BOTTOM, cell) ||
            Item::HelpSwapAccepted(Help::Level(), help->step, SWAP_DIRECTION::RIGHT, cell)) {
            from = cell;
            return true;
        }
    (void)board;
    return false;
}

bool BoardBox(const Board& board, Box& out) {
    Vector3 low, high;
    if (!board.DrawnBounds(low, high)) return false;
    const Vector3 a = SceneToCanvas(low), b = SceneToCanvas(high);
    out = {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
    return true;
}

bool DrawnHole(Entity* mask, Box& out) {
    auto part = [&](const char* name, Vector3& at, Vector3& size) {
        Entity* o = mask->FindChild(name);
        auto* rect = o ? o->GetComponent<UIRect>() : nullptr;
        if (!rect) return false;
        at = o->localPosition, size = rect->size;
        return true;
    };
    Vector3 tp, ts, bp, bs, lp, ls, rp, rs;
    if (!part("Top", tp, ts) || !part("Bottom", bp, bs) || !part("Left", lp, ls) || !part("Right", rp, rs)) return false;
    out = {lp.x + ls.x / 2, rp.x - rs.x / 2, bp.y + bs.y / 2, tp.y - ts.y / 2};
    return out.r > out.l && out.t > out.b;
}

// Whole pixels, so the four dim pieces meet without a seam or a doubled line.
float OnPixel(float units) {
    const float s = Canvas::Scale();
    return std::round(units * s) / s;
}

// The dim around `hole`: four pieces reaching past every screen edge.
void Dim(Entity* mask, Box hole, Vector3 origin) {
    hole = {OnPixel(hole.l), OnPixel(hole.r), OnPixel(hole.b), OnPixel(hole.t)};
    const Vector3 screen = Canvas::VisibleSize();
    const float w = screen.x + 400, h = screen.y + 400;  // a little past the edges
    const float top = h / 2, bottom = -h / 2, left = -w / 2, right = w / 2;
    auto set = [&](const char* name, float l, float r, float b, float t) {
        Entity* o = mask->FindChild(name);
        auto* rect = o ? o->GetComponent<UIRect>() : nullptr;
        if (!rect) return;
        o->localPosition = Vector3{(l + r) / 2, (b + t) / 2, 0} - origin;
        rect->size = {std::max(0.0f, r - l), std::max(0.0f, t - b), 0};
    };
    set("Top", left, right, hole.t, top);
    set("Bottom", left, right, bottom, hole.b);
    set("Left", left, hole.l, hole.b, hole.t);
    set("Right", hole.r, right, hole.b, hole.t);
}

Box BoxOf(const Entity* o) {
    const auto* rect = o->GetComponent<UIRect>();
    const Vector3 at = CanvasOf(o), scale = o->lossyScale();
    const Vector3 size = rect ? rect->size : Vector3{};
    const float hw = size.x * std::fabs(scale.x) / 2, hh = size.y * std::fabs(scale.y) / 2;
    return {at.x - hw, at.x + hw, at.y - hh, at.y + hh};
}

// Moves the caption up or down until it leaves `clear` alone, staying on the screen above the
// advertisement strip: the shorter way when both have room, else the way that leaves the least
// of it over `clear`.
void KeepCaptionOff(Entity* caption, const Box& clear) {
    const Box box = BoxOf(caption);
    if (!box.Meets(clear)) return;
    const Vector3 frame = Canvas::FrameSize();
    const float hh = (box.t - box.b) / 2, lowest = -frame.y / 2 + kBannerUnits + hh, highest = frame.y / 2 - hh;
    const float middle = (box.t + box.b) / 2;
    const float below = std::max(clear.b - kGap - hh, lowest), above = std::min(clear.t + kGap + hh, highest);
    const float overBelow = std::max(0.0f, below + hh - (clear.b - kGap));
    const float overAbove = std::max(0.0f, clear.t + kGap - (above - hh));
    float to = overBelow < overAbove ? below : above;
    if (overBelow == overAbove) to = std::fabs(below - middle) <= std::fabs(above - middle) ? below : above;
    caption->localPosition.y += to - middle;
}

}  // namespace

void Place(Entity* overlay, const std::string& follows, const std::string& keepClear) {
    Entity* boardObject = Find("Board");
    Board* board = boardObject ? boardObject->GetComponent<Board>() : nullptr;
    if (!board || !overlay) return;
    Entity* mask = overlay->FindChild("Mask");
    Entity* pointer = overlay->FindChild("Pointer");
    Entity* frame = overlay->FindChild("Frame");
    Entity* caption = overlay->FindChild("Caption");
    // How much larger a cell is on this screen than where the overlay was drawn.
    const float pitchRatio = 0.96f * board->localScale.x * CanvasPerScene() / kDrawnPitch;
    // Overlay parts are placed by canvas positions; the overlay itself may hang anywhere (a booster
    // lesson goes in among the bar's buttons), unscaled.
    const Vector3 origin = CanvasOf(overlay);
    Carry carry;
    bool moved = true;
    if (follows == "swap") {
        int from = 0;
        if (!pointer || !TaughtCell(*board, from)) return;
        const int columns = LevelLoader::instance->column;
        const Vector3 cell = boardObject->position() + board->NodeLocalPosition(from / columns, from % columns);
        carry = {pointer->localPosition, SceneToCanvas(cell), pitchRatio};
    } else if (follows == "board") {
        carry = {{}, SceneToCanvas(boardObject->position()), pitchRatio};
    } else if (follows == "targets" || follows == "boosters") {
        Entity* bar = Find(follows == "targets" ? "TargetBar" : "BoosterBar");
        if (!bar) return;
        carry = {follows == "targets" ? kDrawnTargets : kDrawnBoosters, CanvasOf(bar), 1};
    } else {
        moved = false;
    }
    Box hole;
    const bool holed = mask && DrawnHole(mask, hole);
    Box boardBox;
    const bool boardShown = BoardBox(*board, boardBox);
    if (moved) {
        if (holed) {
            if (follows == "board" && boardShown) hole = boardBox;
            else {
                const Vector3 a = carry.Of({hole.l, hole.b, 0}), b = carry.Of({hole.r, hole.t, 0});
                hole = {a.x, b.x, a.y, b.y};
            }
            Dim(mask, hole, origin);
        }
        for (Entity* part : {frame, pointer}) {
            if (!part) continue;
            part->localPosition = carry.Of(part->localPosition) - origin;
            part->localScale = part->localScale * carry.scale;
        }
        // A swap's caption keeps its distance above or below the cells, in the middle of the screen.
        if (caption && follows == "swap") caption->localPosition.y = carry.Of(caption->localPosition).y - origin.y;
    } else if (holed) {
        Dim(mask, hole, origin);
    }
    if (!caption) return;
    Box clear;
    bool any = false;
    auto add = [&](const Box& b) {
        clear = any ? clear.Join(b) : b;
        any = true;
    };
    if (holed) add(hole);
    if (pointer)
        for (Entity* image : pointer->children()) add(BoxOf(image));
    if ((follows == "board" || keepClear == "board") && boardShown) add(boardBox);
    // The praise a good swap earns ("很好!") opens in the middle of the screen as the next step of
    // a swap lesson shows: that step's caption keeps out of its way.
    if (follows == "swap") add(kPraise);
    if (any) KeepCaptionOff(caption, clear);
}

}  // namespace LessonPlacement
