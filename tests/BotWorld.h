#pragma once
// A fresh world for bot games in a test: the game's components and assets on a phone-sized screen,
// and, when asked, a save standing on an opened level so that no lesson stands in the bots' way.
#include <string>

#include "app/GameRegistry.h"
#include "engine/Engine.h"
#include "progress/GameData.h"

inline void SetUpBotWorld(int openedLevel = 0) {
    engine::Engine::ResetForTest();
    engine::Engine::InitResources(BAKESHOP_ASSETS_DIR, BAKESHOP_ASSETS_GEN_DIR);
    RegisterGameComponents();
    engine::Screen::SetSize(720, 1280);
    engine::Camera::main() = engine::Camera{};
    engine::Preferences::Load();
    if (openedLevel > 0) {
        engine::CreateObject("GameData")->AddComponent<GameData>()->SaveOpendedLevel(openedLevel);
        engine::Engine::ResetForTest();
    }
}

// The file of a level fixture under tests/fixtures/levels, or "" (the shipped level) for "".
inline std::string LevelFixtureFile(const char* name) {
    return *name ? std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/" + name : "";
}
