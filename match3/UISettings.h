#pragma once
// The play scene's settings: the button in the top bar and the dialog it opens (music and sound
// switches, back to the game, replay, back to the map). The board waits while it is open.
#include <string>

#include "engine/Engine.h"

class Board;
class PopupOpener;
class SceneTransition;

class UISettings : public engine::Component {
public:
    engine::Handle<Board> board;                 // the scene's board ("Board" when not set)
    engine::Handle<PopupOpener> settingsPopup;   // an opener on this object when not set

    void Start() override;
    void SettingsClick();
    bool InvokeAction(const std::string& action) override;
};

class UISettingsPopup : public engine::Component {
public:
    engine::Handle<SceneTransition> toMap;  // a SceneTransition on this object when not set

    void Start() override;
    void GoToMap();
    void Replay();
    void CloseButtonClick();
    void ButtonClickAudio();
    bool InvokeAction(const std::string& action) override;
};
