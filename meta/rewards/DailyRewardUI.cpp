/*
 * Runs one daily reward card with two sides, Unknown and Coins, of which one is normally up.
 * DiaPlayMode chooses a turn from isAvailable, isClaimed and the side now showing, while Direct
 * sets the side without animation. A turn is faked by scaling the card's width with a cosine. The
 * routines all start under the name "OpenUI" and the tweens are named "Spin", which is how
 * OnClickClose can stop them together.
 */
#include "meta/rewards/DailyRewardUI.h"

#include <cmath>

#include "meta/rewards/DailyRewards.h"
#include "ui/AudioManager.h"

using namespace engine;

void DailyRewardUI::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    bgGreen = f.value("bgGreen", bgGreen);
    bgGray = f.value("bgGray", bgGray);
    // A value that is not a number leaves the default duration in place.
    if (auto it = f.find("timeNew"); it != f.end() && it->is_number()) timeNew = it->get<float>();
    if (auto it = f.find("timeOne"); it != f.end() && it->is_number()) timeOne = it->get<float>();
}

void DailyRewardUI::Awake() {
    Unknown = entity()->FindChild("Unknown");
    Coins = entity()->FindChild("Coins");
    if (Entity* face = Coins.get()) {
        imgBackground = face->GetComponent<UIImage>();
        if (Entity* text = face->FindChild("Text")) coinText = text->GetComponent<UIText>();
    }
}

bool DailyRewardUI::InvokeAction(const std::string& action) {
    if (action == "OnClickSwitchUI") OnClickSwitchUI();
    else if (action == "OnClickClose") OnClickClose();
    else if (action == "ButtonClickAudio") ButtonClickAudio();
    else return false;
    return true;
}

// The card's number is its entity name: "7" gives 7, while "Day7", an empty name or "12345" give
// -1. The limit of four digits also keeps stoi within the range of int.
int DailyRewardUI::Index() const {
    const std::string& name = entity()->name;
    if (name.empty() || name.size() > 4 || name.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(name);
}

void DailyRewardUI::SetAmount(int coins) {
    amount = coins;
    if (UIText* text = coinText.get()) text->text = std::to_string(coins);
}

void DailyRewardUI::OnClickSwitchUI() { DailyRewards::Instance()->ClaimPrize(entity(), Index(), amount); }

// An available card ends with Unknown up, any other with Coins up. Nothing happens unless both
// sides were found.
void DailyRewardUI::DiaPlayMode() {
    Entity* back = Unknown.get();
    Entity* face = Coins.get();
    if (!back || !face) return;
    if (isAvailable) {
        if (face->activeSelf()) {
            StartRoutine(OpenUI(Coins, Unknown, timeNew), "OpenUI");
            // Coins is on its way out here, so its new background is not seen changing.
            Changebg();
        } else {
            back->SetActive(true);
        }
        return;
    }
    if (back->activeSelf()) {
        if (!isClaimed) {
            // An unclaimed card waits 0.3 seconds before it turns; a claimed one turns at once and
            // gets its background when the turn is over.
            StartRoutine(OpenUI(Unknown, Coins, timeOne, 0.3f), "OpenUI");
        } else {
            StartRoutine(OpenUI(Unknown, Coins, timeOne, 0.0f), "OpenUI");
            StartRoutine(ChangebgAfter(timeOne), "OpenUI");
        }
        return;
    }
    // Coins is already the side to show, so it is only refreshed, without a turn.
    back->SetActive(false);
    face->SetActive(true);
    Changebg();
}

void DailyRewardUI::Changebg() {
    if (UIImage* bg = imgBackground.get()) bg->SetSprite(isClaimed ? bgGray : bgGreen);
    if (UIText* text = coinText.get())
        text->outlineColor = isClaimed ? Color{252 / 255.0f, 138 / 255.0f, 0, 1} : Color{54 / 255.0f, 139 / 255.0f, 2 / 255.0f, 1};
    Log::Trace("daily card ", entity()->name, (isClaimed ? " claimed" : " not claimed"));
}

void DailyRewardUI::Direct() {
    if (Entity* back = Unknown.get()) back->SetActive(isAvailable);
    if (Entity* face = Coins.get()) face->SetActive(!isAvailable);
}

// The width follows the cosine of the angle: 1 at 0 degrees, 0 at 90, -1 at 180 (mirrored), 0 at
// 270 and 1 again at 360. The handle lets the callback skip an entity that has been destroyed
// meanwhile.
void DailyRewardUI::Spin(Entity* target, float seconds) {
    if (!target) return;
    Handle<Entity> spun(target);
    Tweens::Value(target, 0, 360, seconds, [spun](float degrees) {
        if (Entity* o = spun.get()) o->localScale.x = std::cos(degrees * 3.14159265f / 180);
    }).SetName("Spin");
}

// The simpler turn: the old side vanishes at once and the new one makes the full spin.
Routine DailyRewardUI::OpenUI(Handle<Entity> old, Handle<Entity> go, float time) {
    if (Entity* o = old.get()) o->SetActive(false);
    if (Entity* o = go.get()) {
        o->SetActive(true);
        Spin(o, time);
    }
    co_await Wait{time};
}

// The side that was up turns first; the other shows from the moment the card stands edge-on for
// the last time, so the turn ends on the new side.
Routine DailyRewardUI::OpenUI(Handle<Entity> old, Handle<Entity> go, float time, float waitTime) {
    if (waitTime > 0) co_await Wait{waitTime};
    if (Entity* o = old.get()) Spin(o, time);
    // Three quarters of the turn is 270 degrees, where the width is 0 and the sides can be swapped
    // unseen. With a time of 1 second that is after 0.75 seconds.
    co_await Wait{time * 0.75f};
    if (Entity* o = old.get()) {
        Tweens::Stop(o, "Spin");
        o->SetActive(false);
        // Without this the hidden side would keep the width it was stopped at, close to 0, and be
        // invisible when shown again.
        o->localScale.x = 1;
    }
    if (Entity* o = go.get()) {
        o->SetActive(true);
        Handle<Entity> spun(o);
        // Takes over at the angle where the old side stopped and widens from 0 to full in the
        // remaining quarter.
        Tweens::Value(o, 270, 360, time * 0.25f, [spun](float degrees) {
            if (Entity* g = spun.get()) g->localScale.x = std::cos(degrees * 3.14159265f / 180);
        }).SetName("Spin");
    }
    co_await Wait{time * 0.25f};
}

Routine DailyRewardUI::ChangebgAfter(float seconds) {
    co_await Wait{seconds};
    Changebg();
}

// Routines are stopped before the tweens, so that none can go on to start a new spin. The width is
// then restored, since a spin may have been cut off at any angle.
void DailyRewardUI::OnClickClose() {
    StopRoutine("OpenUI");
    for (Entity* o : {Unknown.get(), Coins.get()})
        if (o) {
            Tweens::Stop(o, "Spin");
            o->localScale.x = 1;
        }
}

void DailyRewardUI::ButtonClickAudio() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}
