#pragma once
// A play scene in miniature for the gingerbread, booster and hint scenarios: a real board from a
// tiny picture, the managers, sound log, dialog openers and the booster bar, driven by touches.
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "DataFolder.h"
#include "app/GameRegistry.h"
#include "match3/Booster.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "progress/GameData.h"

class PlayTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        RegisterGameComponents();
        configure->swapTime = 0.2f;
        configure->checkSwap = true;
        configure->encouragingPopup = 100;
        configure->package1Amount = 3;
        configure->package2Amount = 10;
        engine::Preferences::Load();
        engine::Preferences::SetInt("sound_on", 1);
        engine::Audio::ClearLog();
        engine::Entity* managers = engine::Find("Managers");
        data = managers->AddComponent<GameData>();
        audio = engine::CreateObject("AudioManager")->AddComponent<AudioManager>();
        engine::CreateObject("Canvas")->AddComponent<engine::Canvas>();
    }

    PopupOpener* Opener(const std::string& popup) {
        auto* opener = engine::CreateObject(popup + "Opener")->AddComponent<PopupOpener>();
        opener->popupPrefab = "Prefabs/PlayScene/Popups/" + popup;
        return opener;
    }

    // Builds the picture as the play scene does (target dialog and all) and waits for the first
    // touch. `tune` runs on the loaded level before the board is made.
    template <class Tune>
    Board* Play(const LevelPicture& picture, int moves, Tune tune) {
        LoadPicture(picture);
        loader->moves = moves;
        tune(*loader);
        NewBoard()->noMatchesPopup = Opener("NoMatchesdPopup");
        Frames(1);
        Seconds(2.05);
        // Idle, or already reshuffling a board that opened without a move.
        EXPECT_TRUE(board->state == GAME_STATE::WAITING_USER_SWAP ||
                    board->state == GAME_STATE::NO_MATCHES_REGENERATING);
        return board;
    }
    Board* Play(const LevelPicture& picture, int moves) {
        return Play(picture, moves, [](LevelLoader&) {});
    }

    // The booster bar of the play scene, as its template builds it.
    Booster* AddBoosterBar() {
        engine::Entity* bar = engine::CreateObject("BoosterBar", engine::Find("Canvas"));
        const char* names[] = {"Single", "Row", "Column", "Rainbow", "Oven"};
        float x = -240;  // side by side along the bottom, as on the level screen
        for (const char* name : names) {
            engine::Entity* button = engine::CreateObject(name, bar);
            button->localPosition = {x, -560, 0};
            x += 120;
            button->AddComponent<engine::UIRect>();
            button->AddComponent<engine::UIImage>();
            button->AddComponent<engine::UIButton>();
            button->AddComponent<PopupOpener>()->popupPrefab =
                std::string("Prefabs/PlayScene/Popups/") + name + "BoosterPopup";
            engine::CreateObject("Active", button)->SetActive(false);
            engine::CreateObject("Amount", button)->AddComponent<engine::UIText>();
        }
        Booster* booster = bar->AddComponent<Booster>();
        Frames(1);
        return booster;
    }

    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    engine::Vector3 ScreenAt(int i, int j) const {
        return engine::Camera::main().WorldToScreenPoint(PieceAt(i, j)->entity()->position());
    }
    void Tap(int i, int j) {
        engine::Vector3 at = ScreenAt(i, j);
        engine::Input::Queue({engine::InputEvent::Type::PointerDown, at.x, at.y});
        Frames(1);
        engine::Input::Queue({engine::InputEvent::Type::PointerUp, at.x, at.y});
        Frames(1);
    }
    // Press on (i, j), drag by `by` in scene units, release.
    void Drag(int i, int j, engine::Vector3 by) {
        engine::Vector3 from = ScreenAt(i, j);
        engine::Vector3 to = engine::Camera::main().WorldToScreenPoint(PieceAt(i, j)->entity()->position() + by);
        engine::Input::Queue({engine::InputEvent::Type::PointerDown, from.x, from.y});
        Frames(1);
        engine::Input::Queue({engine::InputEvent::Type::PointerMove, to.x, to.y});
        Frames(1);
        engine::Input::Queue({engine::InputEvent::Type::PointerUp, to.x, to.y});
        Frames(1);
    }
    // Press on (i, j), drag one cell towards (di, dj), release.
    void SwapWith(int i, int j, int di, int dj) { Drag(i, j, engine::Vector3{dj * 0.96f, -di * 0.96f, 0}); }
    // Runs until the board waits for the next touch or the level is decided.
    void UntilTurnEnds(double maxSeconds = 60) {
        for (int f = 0; f < maxSeconds * 60; ++f) {
            Frames(1);
            if (board->WaitingForTouch() || board->result != Board::LevelResult::PLAYING) return;
        }
        ADD_FAILURE() << "the turn never ended";
    }
    size_t Played(const std::string& clip) const {
        size_t n = 0;
        for (auto& [frame, path] : engine::Audio::PlayedLog()) n += path == "Sounds/" + clip;
        return n;
    }
    int Count(ITEM_TYPE kind) const {
        int n = 0;
        for (const auto& p : board->GetListItems()) n += p && p->type == kind;
        return n;
    }

    DataFolder folder;
    GameData* data = nullptr;
    AudioManager* audio = nullptr;
};
