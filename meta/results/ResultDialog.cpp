/*
 * Null-tolerant helpers for the result dialogs: they look up the scene's board and level and fill
 * in labels and child paths.
 */
#include "meta/results/ResultDialog.h"

#include "match3/Board.h"
#include "match3/LevelLoader.h"

using namespace engine;

namespace ResultDialog {

Board* SceneBoard() {
    Entity* o = Find("Board");
    return o ? o->GetComponent<Board>() : nullptr;
}

int CurrentLevel() {
    const LevelLoader* level = LevelLoader::instance.get();
    return level ? level->level : 0;
}

void SetText(const Handle<UIText>& label, const std::string& text) {
    if (UIText* t = label.get()) t->text = text;
}

// Keys and paths are matched by index. A missing or non-string value leaves its default path
// alone.
void ReadPaths(const Json& fields, const char* const* keys, std::string* paths, size_t count) {
    if (!fields.is_object()) return;
    for (size_t k = 0; k < count; ++k)
        if (auto it = fields.find(keys[k]); it != fields.end() && it->is_string()) paths[k] = it->get<std::string>();
}

}  // namespace ResultDialog
