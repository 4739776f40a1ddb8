#pragma once
// Where the game's window goes on a desktop: sizes and places fitted to a display's work area (the
// part of the screen that panels and docks leave free). Plain numbers, no SDL, so the rules can be
// tested without a display.
namespace engine::sdl {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The room a window's title bar takes above its client area, which is what sizes measure.
constexpr int kTitleBarAllowance = 40;

// The largest size of the shape of `w` x `h` that fits `room` (client area and title bar), or the
// size itself when it fits already.
Rect FitSize(int w, int h, const Rect& room);
// The window to open: `wanted` (its size, and its place when `placed`) kept when it lies wholly in
// `room`; a size too large for it becomes the largest of its shape that fits, and a window that does
// not fit where it was is centred in `room`.
Rect OpenPlace(const Rect& wanted, bool placed, const Rect& room);
// The size a resize of a window of shape `aspect` (width / height) ends at: the side the player
// dragged the most leads, the other follows the shape, and the result still fits `room`.
Rect KeepShapeResize(int draggedW, int draggedH, int previousW, int previousH, double aspect, const Rect& room);

}  // namespace engine::sdl
