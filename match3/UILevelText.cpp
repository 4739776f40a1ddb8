/*
 * Fills a label from a text pattern, using the level loader and the board as sources. Start does
 * this once, so later changes of score or moves do not reach the label. Without a loader or a
 * board, their numbers read 0.
 */
#include "match3/UILevelText.h"

#include <vector>

#include "engine/Localization.h"
#include "match3/Board.h"
#include "match3/LevelLoader.h"

using namespace engine;

std::string UILevelText::Fill(const std::string& pattern) {
    const LevelLoader* level = LevelLoader::instance.get();
    Entity* boardObject = Find("Board");
    const Board* board = boardObject ? boardObject->GetComponent<Board>() : nullptr;
    std::vector<std::pair<std::string, std::string>> values = {
        {"{level}", Num(level ? level->level : 0)},
        {"{target}", level ? Localization::TranslatePhrases(level->targetText) : std::string()},
        {"{score}", Num(board ? board->score : 0)},
        {"{stars}", Num(board ? board->star : 0)},
        {"{moves}", Num(board ? board->moveLeft : 0)},
    };
    // A level file played without a number goes by its file name, in place of "关卡 0": the whole
    // phrase first, so the name stands alone.
    if (level && level->level == 0 && !level->fileName.empty()) {
        // The insert shifts "{level}" from index 0 to 1, which is where the next line replaces it.
        values.insert(values.begin(), {Tr("关卡 {level}"), level->Title()});
        values[1].second = level->Title();
    }
    std::string out = Tr(pattern);
    // The search resumes behind the inserted value, so a value containing its own key cannot loop
    // forever.
    for (const auto& [key, value] : values)
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
            out.replace(at, key.size(), value);
    return out;
}

void UILevelText::Deserialize(const Json& fields) {
    if (fields.is_object()) format = fields.value("format", format);
}

void UILevelText::Start() {
    if (auto* label = entity()->GetComponent<UIText>()) label->text = Fill(format);
}
