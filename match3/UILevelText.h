#pragma once
// A label that shows facts of the level being played, written as a pattern in the scene data:
// "关卡 {level}", "{target}" (the level's target text), "{score}", "{stars}", "{moves}". It
// fills itself when it starts, so a dialog shows the values of the moment it opens. A level file
// played without a level number shows its file name in place of "关卡 {level}".
#include <string>

#include "engine/Engine.h"

class UILevelText : public engine::Component {
public:
    std::string format;

    void Start() override;
    void Deserialize(const engine::Json& fields) override;
    // The pattern with its placeholders filled in.
    static std::string Fill(const std::string& pattern);
};
