// The booster bar. Its buttons are children of the bar object, each named after its booster
// ("Single", "Row", "Column", "Rainbow", "Oven") with an "Active" highlight, an "Amount" label and
// a PopupOpener for the purchase dialog.
#include "match3/Booster.h"

#include <iterator>
#include <string>

#include "match3/Board.h"
#include "match3/Lesson.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "ui/AudioManager.h"
#include "ui/Popup.h"
#include "progress/GameData.h"

// Set by the first bar to wake and cleared when that same bar is destroyed, so it may be empty
// between scenes.
engine::Handle<Booster> Booster::instance;

namespace {
// The order matters: Start uses an entry's index here as the sibling position for the tutorial.
// The BEGIN_ boosters have no button on the bar and stay out, so loops over this list can
// dereference what SlotOf returns.
constexpr BOOSTER_TYPE kInGame[] = {BOOSTER_TYPE::SINGLE_BREAKER, BOOSTER_TYPE::ROW_BREAKER,
                                    BOOSTER_TYPE::COLUMN_BREAKER, BOOSTER_TYPE::RAINBOW_BREAKER,
                                    BOOSTER_TYPE::OVEN_BREAKER};
}  // namespace

// Returns pointers to the bar's own members rather than copies, which lets Awake fill the fields
// through the same table the other methods read. A type without a button, NONE included, gets null
// pointers, so callers that take any type must test them before dereferencing.
Booster::Slot Booster::SlotOf(BOOSTER_TYPE check) {
    switch (check) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return {&singleBooster, &singleActive, &singleAmount, &singleBoosterPopup, "Single"};
        case BOOSTER_TYPE::ROW_BREAKER: return {&rowBooster, &rowActive, &rowAmount, &rowBoosterPopup, "Row"};
        case BOOSTER_TYPE::COLUMN_BREAKER: return {&columnBooster, &columnActive, &columnAmount, &columnBoosterPopup, "Column"};
        case BOOSTER_TYPE::RAINBOW_BREAKER: return {&rainbowBooster, &rainbowActive, &rainbowAmount, &rainbowBoosterPopup, "Rainbow"};
        case BOOSTER_TYPE::OVEN_BREAKER: return {&ovenBooster, &ovenActive, &ovenAmount, &ovenBoosterPopup, "Oven"};
        default: return {nullptr, nullptr, nullptr, nullptr, ""};
    }
}

// One threshold drives three things: the button appears from this level on, and on exactly this
// level the free booster is given and the lesson reacts to the button.
int Booster::ShownFromLevel(BOOSTER_TYPE check) {
    switch (check) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return 7;
        case BOOSTER_TYPE::ROW_BREAKER: return 12;
        case BOOSTER_TYPE::COLUMN_BREAKER: return 15;
        case BOOSTER_TYPE::RAINBOW_BREAKER: return 18;
        case BOOSTER_TYPE::OVEN_BREAKER: return 25;
        default: return 0;
    }
}

// Without GameData, or for a type not listed, the stock counts as 0, so a click then leads to the
// purchase dialog instead of arming.
int Booster::Stock(BOOSTER_TYPE check) {
    const GameData* data = GameData::instance.get();
    if (!data) return 0;
    switch (check) {
        case BOOSTER_TYPE::SINGLE_BREAKER: return data->GetSingleBreaker();
        case BOOSTER_TYPE::ROW_BREAKER: return data->GetRowBreaker();
        case BOOSTER_TYPE::COLUMN_BREAKER: return data->GetColumnBreaker();
        case BOOSTER_TYPE::RAINBOW_BREAKER: return data->GetRainbowBreaker();
        case BOOSTER_TYPE::OVEN_BREAKER: return data->GetOvenBreaker();
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES: return data->GetBeginFiveMoves();
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER: return data->GetBeginRainbow();
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER: return data->GetBeginBombBreaker();
        default: return 0;
    }
}

// Takes the new total, not a difference, and does nothing without GameData. The label is not
// touched, so callers follow up with SetAmount where it has to change.
void Booster::SaveStock(BOOSTER_TYPE check, int amount) {
    GameData* data = GameData::instance.get();
    if (!data) return;
    switch (check) {
        case BOOSTER_TYPE::SINGLE_BREAKER: data->SaveSingleBreaker(amount); break;
        case BOOSTER_TYPE::ROW_BREAKER: data->SaveRowBreaker(amount); break;
        case BOOSTER_TYPE::COLUMN_BREAKER: data->SaveColumnBreaker(amount); break;
        case BOOSTER_TYPE::RAINBOW_BREAKER: data->SaveRainbowBreaker(amount); break;
        case BOOSTER_TYPE::OVEN_BREAKER: data->SaveOvenBreaker(amount); break;
        case BOOSTER_TYPE::BEGIN_FIVE_MOVES: data->SaveBeginFiveMoves(amount); break;
        case BOOSTER_TYPE::BEGIN_RAINBOW_BREAKER: data->SaveBeginRainbow(amount); break;
        case BOOSTER_TYPE::BEGIN_BOMB_BREAKER: data->SaveBeginBombBreaker(amount); break;
        default: break;
    }
}

void Booster::Awake() {
    // A second bar removes itself before binding any button, leaving the first one registered.
    if (instance && instance.get() != this) {
        engine::Destroy(entity());
        return;
    }
    instance = this;
    for (BOOSTER_TYPE type : kInGame) {
        Slot slot = SlotOf(type);
        engine::Entity* button = entity()->FindChild(slot.child);
        if (!button) continue;
        *slot.button = button->GetComponent<engine::UIButton>();
        *slot.popup = button->GetComponent<PopupOpener>();
        *slot.active = button->FindChild("Active");
        // The label may sit directly on the button or one level down under a badge; with neither,
        // the slot's label stays unset and SetAmount skips it.
        engine::Entity* label = button->FindChild("Amount");
        if (!label) label = button->FindChild("Badge/Amount");
        if (label) *slot.amount = label->GetComponent<engine::UIText>();
    }
}

void Booster::OnDestroy() {
    // A duplicate being destroyed must not unregister the bar that is in use.
    if (instance.get() == this) instance.reset();
}

void Booster::Start() {
    if (engine::Entity* o = engine::Find("Board")) board = o->GetComponent<Board>();
    int level = LevelLoader::instance ? LevelLoader::instance->level : 0;
    for (BOOSTER_TYPE type : kInGame) {
        Slot slot = SlotOf(type);
        if (engine::Entity* active = slot.active->get()) active->SetActive(false);
        engine::UIButton* button = slot.button->get();
        if (!button) continue;
        // On level 15, for example, Single (7), Row (12) and Column (15) show, while Rainbow (18)
        // and Oven (25) stay hidden.
        bool shown = level >= ShownFromLevel(type);
        button->entity()->SetActive(shown);
        // A lesson never sends the player to the shop: the level that teaches a booster gives one
        // to try when the stock is empty.
        if (level == ShownFromLevel(type) && GameData::instance && !GameData::instance->HasFinished(level) && Stock(type) < 1)
            SaveStock(type, 1);
        // The stock is read again here, after the possible gift, so the label shows 1 rather than
        // the empty stock.
        if (shown) SetAmount(type, Stock(type));
    }
    // On the level that introduces a booster the tutorial goes in among the buttons, just before
    // that booster's: the button it points at, and those after it, stay above its dim.
    if (Lesson* tutorial = Lesson::OfScene())
        for (int slot = 0; slot < static_cast<int>(std::size(kInGame)); ++slot)
            if (level == ShownFromLevel(kInGame[slot])) {
                // The parent has to change first, because a sibling index counts among the current
                // parent's children. On level 15 the column button is entry 2, so the tutorial
                // goes to index 2; this relies on the buttons being the bar's first children, in
                // the order of kInGame.
                tutorial->entity()->SetParent(entity(), true);
                tutorial->entity()->SetSiblingIndex(slot);
            }
}

bool Booster::InvokeAction(const std::string& action) {
    if (action == "SingleBoosterClick") SingleBoosterClick();
    else if (action == "RowBoosterClick") RowBoosterClick();
    else if (action == "ColumnBoosterClick") ColumnBoosterClick();
    else if (action == "RainbowBoosterClick") RainbowBoosterClick();
    else if (action == "OvenBoosterClick") OvenBoosterClick();
    else return false;
    // Reached only when one of the names matched; an unknown action returns false and changes
    // nothing.
    return true;
}

void Booster::SingleBoosterClick() { Click(BOOSTER_TYPE::SINGLE_BREAKER); }
void Booster::RowBoosterClick() { Click(BOOSTER_TYPE::ROW_BREAKER); }
void Booster::ColumnBoosterClick() { Click(BOOSTER_TYPE::COLUMN_BREAKER); }
void Booster::RainbowBoosterClick() { Click(BOOSTER_TYPE::RAINBOW_BREAKER); }
void Booster::OvenBoosterClick() { Click(BOOSTER_TYPE::OVEN_BREAKER); }

void Booster::Click(BOOSTER_TYPE check) {
    Board* b = board.get();
    // The state alone is not enough: a cascade can run while the board still says
    // WAITING_USER_SWAP, and lockSwap is what marks it.
    if (!b || b->state != GAME_STATE::WAITING_USER_SWAP || b->lockSwap) return;
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
    // The oven's own swap scores nothing: its first cascade step counts from 0.
    b->dropTime = check == BOOSTER_TYPE::OVEN_BREAKER ? 0 : 1;
    // A booster's button first shows on the level whose lesson teaches it.
    if (LevelLoader::instance && LevelLoader::instance->level == ShownFromLevel(check))
        if (Lesson* lesson = Lesson::Running()) lesson->OnBoosterButton();
    // The empty stock is tested first, so nothing can be armed without at least one in hand. With
    // a stock of 2 and nothing armed, the first click arms the booster and a second click on the
    // same button disarms it, still leaving 2; only BoosterComplete spends one.
    if (Stock(check) < 1) ShowPopup(check);
    else if (b->booster == BOOSTER_TYPE::NONE) ActiveBooster(check);
    else if (b->booster == check) CancelBooster(check);
    // Another booster is armed: its button is the only one that answers.
}

void Booster::ShowPopup(BOOSTER_TYPE check) {
    Board* b = board.get();
    // Set before the dialog opens; from here Click refuses further presses until the state returns
    // to WAITING_USER_SWAP.
    if (b) b->state = GAME_STATE::OPENING_POPUP;
    Slot slot = SlotOf(check);
    PopupOpener* opener = slot.popup ? slot.popup->get() : nullptr;
    // Without its dialog the board must not wait for one to close.
    if (!(opener && opener->OpenPopup()) && b) b->state = GAME_STATE::WAITING_USER_SWAP;
}

void Booster::SetOthersInteractable(BOOSTER_TYPE check, bool interactable) {
    for (BOOSTER_TYPE type : kInGame)
        if (type != check)
            if (engine::UIButton* button = SlotOf(type).button->get()) button->interactable = interactable;
}

void Booster::ActiveBooster(BOOSTER_TYPE check) {
    Slot slot = SlotOf(check);
    // Types without a button stop here, before the null pointers in their slot are used.
    if (!slot.button) return;
    // The board's booster field is the one record of what is armed; Click and BoosterComplete both
    // decide from it.
    if (Board* b = board.get()) b->booster = check;
    if (engine::Entity* active = slot.active->get()) active->SetActive(true);
    SetOthersInteractable(check, false);
}

// Undoes ActiveBooster, both when the player changes their mind and after a use. The stock is left
// alone, so cancelling costs nothing.
void Booster::CancelBooster(BOOSTER_TYPE check) {
    Slot slot = SlotOf(check);
    if (!slot.button) return;
    Board* b = board.get();
    if (b) {
        b->booster = BOOSTER_TYPE::NONE;
        // A half-made oven choice does not carry over to the next use.
        if (check == BOOSTER_TYPE::OVEN_BREAKER) {
            for (const auto& n : b->nodes)
                if (Node* cell = n.get(); cell && cell->ovenActive) cell->RemoveOvenBoosterActive();
            b->ovenTouchItem.reset();
        }
    }
    if (engine::Entity* active = slot.active->get()) active->SetActive(false);
    SetOthersInteractable(check, true);
}

void Booster::BoosterComplete() {
    Board* b = board.get();
    if (!b) return;
    // Copied first, since CancelBooster resets the board's field to NONE and the stock to reduce
    // could no longer be told.
    BOOSTER_TYPE type = b->booster;
    CancelBooster(type);
    int stock = Stock(type);
    if (stock >= 1) {
        // With 3 in stock, 2 is saved and shown. At 0 the block is skipped, so the total never
        // goes negative, and a call with nothing armed also ends here because NONE has no stock.
        SaveStock(type, stock - 1);
        SetAmount(type, stock - 1);
    }
}

void Booster::SetAmount(BOOSTER_TYPE check, int amount) {
    Slot slot = SlotOf(check);
    if (!slot.amount) return;
    if (engine::UIText* label = slot.amount->get()) label->text = std::to_string(amount);
}
