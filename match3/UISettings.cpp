/*
 * Holds the board still around the settings dialog by switching its state. SettingsClick moves it
 * from WAITING_USER_SWAP to OPENING_POPUP and CloseButtonClick moves it back, so the two must stay
 * paired. Leaving and replaying run the same scene transition and differ only in the level number
 * left in Configure.
 */
#include "match3/UISettings.h"

#include "match3/Board.h"
#include "match3/LevelLoader.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "ui/Transition.h"
#include "progress/Configure.h"

using namespace engine;

namespace {
void Click() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}
Board* SceneBoard() {
    Entity* o = Find("Board");
    return o ? o->GetComponent<Board>() : nullptr;
}
}  // namespace

// ---- the button ---------------------------------------------------------------------------------

void UISettings::Start() {
    if (!board) board = SceneBoard();
    if (!settingsPopup) settingsPopup = entity()->GetComponent<PopupOpener>();
}

void UISettings::SettingsClick() {
    Board* b = board.get();
    // Only between turns: a dialog over a running cascade would hide how the turn ends.
    if (!b || b->state != GAME_STATE::WAITING_USER_SWAP) return;
    Click();
    if (PopupOpener* opener = settingsPopup.get()) opener->OpenPopup();
    // This also blocks a second tap, since the check above refuses until the state returns to
    // WAITING_USER_SWAP.
    b->state = GAME_STATE::OPENING_POPUP;
}

bool UISettings::InvokeAction(const std::string& action) {
    if (action != "SettingsClick") return false;
    SettingsClick();
    return true;
}

// ---- the dialog -----------------------------------------------------------------------------------

void UISettingsPopup::Start() {
    if (!toMap) toMap = entity()->GetComponent<SceneTransition>();
}

void UISettingsPopup::GoToMap() {
    Click();
    if (SceneTransition* t = toMap.get()) t->PerformTransition();
}

void UISettingsPopup::Replay() {
    Click();
    // The level number has to be stored before the transition starts. Without a Configure or a
    // loader this acts just like GoToMap.
    if (Configure* settings = Configure::instance.get())
        if (const LevelLoader* level = LevelLoader::instance.get()) settings->autoPopup = level->level;
    if (SceneTransition* t = toMap.get()) t->PerformTransition();
}

void UISettingsPopup::CloseButtonClick() {
    Click();
    // The dialog keeps no handle to the board, so it is looked up by name on each close.
    if (Board* b = SceneBoard()) b->state = GAME_STATE::WAITING_USER_SWAP;
}

void UISettingsPopup::ButtonClickAudio() { Click(); }

bool UISettingsPopup::InvokeAction(const std::string& action) {
    if (action == "GoToMap") GoToMap();
    else if (action == "Replay") Replay();
    else if (action == "CloseButtonClick") CloseButtonClick();
    else if (action == "ButtonClickAudio") ButtonClickAudio();
    else return false;
    return true;
}
