#pragma once
// The map scene as the game builds it, over a few small fixture levels (1, 2, 3 and 25), with the
// managers made first as the splash makes them, a fresh data folder and a clock of our own.
#include <filesystem>
#include <string>

#include "DataFolder.h"
#include "EngineFixture.h"
#include "app/GameRegistry.h"
#include "engine/Engine.h"
#include "match3/LevelLoader.h"
#include "meta/map/MapScene.h"
#include "meta/map/UILevel.h"
#include "progress/Configure.h"
#include "progress/DateText.h"
#include "progress/GameData.h"
#include "progress/Life.h"

class MapTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoots({std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/map", BAKESHOP_ASSETS_DIR,
                                     BAKESHOP_ASSETS_GEN_DIR});
        RegisterGameComponents();
        // Cases of one test share the folder: each starts from no save and no preferences.
        std::error_code ec;
        std::filesystem::remove(folder.path() / "cookie.dat", ec);
        std::filesystem::remove(folder.path() / "prefs.json", ec);
        engine::Preferences::Load();
        engine::SetNowSource([this] { return now; });
        engine::Spawn("Prefabs/Managers");
        configure = Configure::instance.get();
        data = GameData::instance.get();
    }
    void TearDown() override {
        engine::SetNowSource(nullptr);
        EngineTest::TearDown();
    }
    // Opens the map scene and lets it start.
    void OpenMap() {
        engine::Scenes::LoadScene("Map");
        ASSERT_TRUE(engine::Scenes::ApplyPending());
        Frames(2);
    }
    // A restart: every object goes, the store is read again from the data folder.
    void Restart() {
        engine::Preferences::Save();
        engine::Engine::ResetForTest();
        engine::Resources::SetRoots({std::string(BAKESHOP_TEST_DIR) + "/fixtures/levels/map", BAKESHOP_ASSETS_DIR,
                                     BAKESHOP_ASSETS_GEN_DIR});
        engine::Screen::SetSize(720, 1280);
        engine::Preferences::Load();
        engine::Spawn("Prefabs/Managers");
        configure = Configure::instance.get();
        data = GameData::instance.get();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    UILevel* Button(int n) {
        engine::Entity* o = engine::Find("Level" + std::to_string(n));
        return o ? o->GetComponent<UILevel>() : nullptr;
    }
    // A press and release on a UI object's middle, through the touch path.
    void Tap(const std::string& name) {
        engine::Entity* o = engine::Find(name);
        ASSERT_NE(o, nullptr) << name;
        engine::Vector3 at = ScreenOf(o);
        engine::Input::Queue({engine::InputEvent::Type::PointerDown, at.x, at.y});
        Frames(1);
        engine::Input::Queue({engine::InputEvent::Type::PointerUp, at.x, at.y});
        Frames(1);
    }
    static engine::Vector3 ScreenOf(engine::Entity* o) {
        engine::Entity* canvas = engine::Find("Canvas");
        engine::Vector3 p = canvas->InverseTransformPoint(o->position());
        const float s = engine::Canvas::Scale();
        return {engine::Screen::width() / 2.0f + p.x * s, engine::Screen::height() / 2.0f + p.y * s, 0};
    }
    std::string Text(const std::string& path) {
        engine::Entity* o = engine::FindPath(path);
        auto* t = o ? o->GetComponentInChildren<engine::UIText>() : nullptr;
        return t ? t->text : "<none>";
    }
    float Offset() { return MapScene::instance->scrollContent->localPosition.y; }

    DataFolder folder;
    engine::DateTime now = engine::DateTime::FromParts(2026, 12, 24, 9, 0, 0);
    Configure* configure = nullptr;
    GameData* data = nullptr;
};
