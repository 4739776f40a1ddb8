#pragma once
// The reward and shop dialogs opened the way the map opens them (a PopupOpener over a canvas),
// on the real templates, with the managers' settings, a data folder of their own and a local
// clock the test moves. Reopen() ends the run the way a kill does and starts the next one from
// what is on disk.
#include <string>
#include <vector>

#include "DataFolder.h"
#include "EngineFixture.h"
#include "app/GameRegistry.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "progress/Configure.h"
#include "progress/GameData.h"

class RewardsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterGameComponents();
        now = engine::DateTime::FromParts(2026, 3, 10, 9, 0, 0);
        engine::SetNowSource([this] { return now; });
        engine::Log::SetSink([this](const std::string& line) { log.push_back(line); });
        engine::Preferences::Load();
        engine::Preferences::SetInt("sound_on", 1);
        StartRun();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::SetNowSource(nullptr);
        engine::Log::SetSink(nullptr);
    }
    // Managers, sounds and a canvas, as every scene has them.
    void StartRun() {
        engine::Resources::SetRoots({std::string(BAKESHOP_ASSETS_DIR), std::string(BAKESHOP_ASSETS_GEN_DIR)});
        engine::Audio::ClearLog();
        engine::Spawn("Prefabs/Managers");
        data = GameData::instance.get();
        configure = Configure::instance.get();
        engine::CreateObject("AudioManager")->AddComponent<AudioManager>();
        engine::CreateObject("Canvas")->AddComponent<engine::Canvas>();
        Frames(1);
    }
    // The game is killed (nothing more is written) and started again from the files on disk.
    void Reopen() {
        engine::Engine::ResetForTest();
        engine::Preferences::Load();
        StartRun();
    }
    engine::Entity* Open(const std::string& templatePath) {
        auto* opener = engine::CreateObject("Opener")->AddComponent<PopupOpener>();
        opener->popupPrefab = templatePath;
        engine::Entity* dialog = opener->OpenPopup();
        Frames(1);
        return dialog;
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Moves the local clock and the game time together.
    void Wait(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            now = now.AddSeconds(1.0 / 60);
            Frames(1);
        }
    }
    bool Logged(const std::string& part) const {
        for (const auto& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    size_t Played(const std::string& clip) const {
        size_t n = 0;
        for (auto& [frame, path] : engine::Audio::PlayedLog()) n += path == "Sounds/" + clip;
        return n;
    }
    static bool Shown(engine::Entity* o) { return o && o->activeInHierarchy(); }

    DataFolder folder;
    engine::DateTime now;
    std::vector<std::string> log;
    GameData* data = nullptr;
    Configure* configure = nullptr;
};
