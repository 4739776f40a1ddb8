#pragma once
// What one frame shows and where: every button, text and picture of the open canvases and every
// cell and exit of the board, as screen rectangles, for checking a layout at any screen shape
// (`--layout-report FILE`). The JSON is
//   {"screen":[W,H],"elements":[{"name","kind","rect":[x,y,w,h],"layer","textPx"}]}
// with pixels measured from the top-left corner; kind is button, text, image, cell, exit or
// background; layer is board, ui or dialog; textPx is a text's drawn glyph height (0 otherwise).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Render.h"

namespace LayoutReport {

struct Element {
    std::string name, kind, layer;
    float x = 0, y = 0, w = 0, h = 0;
    float textPx = 0;
};

// The elements of the frame as it stands. `measure` sets texts' sizes as they are drawn (a text
// too wide for its box is drawn smaller); without it a text's own size is taken.
std::vector<Element> Collect(engine::Renderer* measure);
nlohmann::ordered_json ToJson(const std::vector<Element>& elements);
// Writes the report of the frame to `file`; false with `error` when it cannot be written.
bool Write(const std::string& file, engine::Renderer* measure, std::string& error);

}  // namespace LayoutReport
