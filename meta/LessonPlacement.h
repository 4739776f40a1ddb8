#pragma once
// Lesson overlays are drawn for a nine-column board in the middle of a 720 x 1280 screen. On the
// screen in play the board is scaled and moved to fit between the bars, so each overlay is placed
// from the board's own transform: its hole, frame and hand land on the cells, bar or board they
// show, its dim covers the whole screen with edges on whole pixels, and its caption moves off what
// it explains when there is room.
//
// What an overlay follows is template data ("follows" on HelpPopup): "swap" (the cells of the swap
// its step accepts), "board" (the whole board: cells, frame and exits), "targets" (the target bar),
// "boosters" (the booster bar), or nothing (left as drawn). "keepClear": "board" keeps the caption
// off the board even where the overlay has no hole.
#include <string>

#include "engine/Engine.h"

namespace LessonPlacement {

void Place(engine::Entity* overlay, const std::string& follows, const std::string& keepClear);

}  // namespace LessonPlacement
