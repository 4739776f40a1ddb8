#include "match3/UILevelText.h"

#include "engine/Localization.h"
#include "match3/Board.h"
#include "match3/LevelLoader.h"

using namespace engine;

std::string UILevelText::Fill(const std::string& pattern) {
    const LevelLoader* level = LevelLoader::instance.get();
    GameObject* boardObject = Find("Board");
    const Board* board = boardObject ? boardObject->GetComponent<Board>() : nullptr;
    const std::pair<const char*, std::string> values[] = {
        {"{level}", Num(level ? level->level : 0)},
        {"{target}", level ? Localization::TranslatePhrases(level->targetText) : std::string()},
        {"{score}", Num(board ? board->score : 0)},
        {"{stars}", Num(board ? board->star : 0)},
        {"{moves}", Num(board ? board->moveLeft : 0)},
    };
    std::string out = Tr(pattern);
    for (const auto& [key, value] : values)
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
            out.replace(at, std::char_traits<char>::length(key), value);
    return out;
}

void UILevelText::Deserialize(const Json& fields) {
    if (fields.is_object()) format = fields.value("format", format);
}

void UILevelText::Start() {
    if (auto* label = gameObject()->GetComponent<UIText>()) label->text = Fill(format);
}
