#pragma once
// What the win and the lose dialog share: the board and level on the table, their labels, and the
// paths of their parts that the template may name.
#include <cstddef>
#include <string>

#include "engine/Engine.h"

class Board;

namespace ResultDialog {

Board* SceneBoard();
int CurrentLevel();  // the level on the board, 0 without one
void SetText(const engine::Handle<engine::UIText>& label, const std::string& text);

// Each path whose key the template's fields give as a string replaces the default one.
void ReadPaths(const engine::Json& fields, const char* const* keys, std::string* paths, size_t count);
template <size_t N>
void ReadPaths(const engine::Json& fields, const char* const (&keys)[N], std::string (&paths)[N]) {
    ReadPaths(fields, keys, paths, N);
}

}  // namespace ResultDialog
