#pragma once
// The booster bar under the board: five buttons, each with its stock and its armed highlight.
// A button arms its booster (the next touch on the board uses it), pressed again it disarms it,
// and with an empty stock it offers the booster for coins instead.
#include <string>

#include "engine/Engine.h"
#include "match3/ItemType.h"

class Board;
class PopupOpener;

class Booster : public engine::Component {
public:
    static engine::Handle<Booster> instance;

    engine::Handle<Board> board;
    engine::Handle<engine::UIButton> singleBooster, rowBooster, columnBooster, rainbowBooster, ovenBooster;
    engine::Handle<engine::Entity> singleActive, rowActive, columnActive, rainbowActive, ovenActive;
    engine::Handle<engine::UIText> singleAmount, rowAmount, columnAmount, rainbowAmount, ovenAmount;
    engine::Handle<PopupOpener> singleBoosterPopup, rowBoosterPopup, columnBoosterPopup, rainbowBoosterPopup,
        ovenBoosterPopup;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool InvokeAction(const std::string& action) override;

    void SingleBoosterClick();
    void RowBoosterClick();
    void ColumnBoosterClick();
    void RainbowBoosterClick();
    void OvenBoosterClick();

    void ShowPopup(BOOSTER_TYPE check);
    void ActiveBooster(BOOSTER_TYPE check);
    void CancelBooster(BOOSTER_TYPE check);
    // Disarms the armed booster and takes one from its stock.
    void BoosterComplete();
    // Shows `amount` on the booster's stock label.
    void SetAmount(BOOSTER_TYPE check, int amount);

    // The player's stock of an in-game booster and its save; 0 and nothing for other kinds.
    static int Stock(BOOSTER_TYPE check);
    static void SaveStock(BOOSTER_TYPE check, int amount);
    // The first level whose bar shows the booster's button.
    static int ShownFromLevel(BOOSTER_TYPE check);

private:
    struct Slot {
        engine::Handle<engine::UIButton>* button;
        engine::Handle<engine::Entity>* active;
        engine::Handle<engine::UIText>* amount;
        engine::Handle<PopupOpener>* popup;
        const char* child;  // the button's object under the bar
    };
    Slot SlotOf(BOOSTER_TYPE check);
    void Click(BOOSTER_TYPE check);
    void SetOthersInteractable(BOOSTER_TYPE check, bool interactable);
};
