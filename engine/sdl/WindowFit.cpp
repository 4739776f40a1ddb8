/*
 * Pure arithmetic on client-area sizes: opening and resizing both end in FitSize, whose zero x and
 * y only OpenPlace replaces with a real position.
 */
#include "engine/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::sdl {

Rect FitSize(int w, int h, const Rect& room) {
    const int roomW = std::max(1, room.w), roomH = std::max(1, room.h - kTitleBarAllowance);
    if (w <= roomW && h <= roomH) return {0, 0, w, h};
    // The tighter side sets one scale for both, rounded down so neither overflows: 1600x900 in a
    // 1000x800 room has 760 rows free and becomes 1000x562.
    const double scale = std::min(static_cast<double>(roomW) / w, static_cast<double>(roomH) / h);
    return {0, 0, std::max(1, static_cast<int>(std::floor(w * scale))), std::max(1, static_cast<int>(std::floor(h * scale)))};
}

Rect OpenPlace(const Rect& wanted, bool placed, const Rect& room) {
    Rect r = FitSize(wanted.w, wanted.h, room);
    const bool sizeKept = r.w == wanted.w && r.h == wanted.h;
    // y is the client area's top, so the title bar above it must fit too.
    const bool inside = placed && sizeKept && wanted.x >= room.x && wanted.x + wanted.w <= room.x + room.w &&
                        wanted.y - kTitleBarAllowance >= room.y && wanted.y + wanted.h <= room.y + room.h;
    if (inside) {
        r.x = wanted.x, r.y = wanted.y;
        return r;
    }
    r.x = room.x + (room.w - r.w) / 2;
    r.y = room.y + kTitleBarAllowance + (room.h - kTitleBarAllowance - r.h) / 2;
    return r;
}

Rect KeepShapeResize(int draggedW, int draggedH, int previousW, int previousH, double aspect, const Rect& room) {
    const int byWidth = static_cast<int>(draggedW / aspect + 0.5), byHeight = static_cast<int>(draggedH * aspect + 0.5);
    // A tie goes to the width. At aspect 1.5, 600x400 dragged to 660x410 gives 660x440.
    const bool widthLed = std::abs(draggedW - previousW) >= std::abs(draggedH - previousH);
    const int w = widthLed ? draggedW : byHeight, h = widthLed ? byWidth : draggedH;
    return FitSize(w, h, room);
}

}  // namespace engine::sdl
