/*
 * Shows the lives held in Configure and sells a refill of the missing ones for coins. Awake finds
 * the labels, Start draws them once, and Update draws them again when Configure's life count
 * differs from the one last drawn. That redraw also sets the price the refill charges, so the
 * count on show and the price stay in step. The buttons reach their handlers by name through
 * InvokeAction.
 */
#include "meta/map/LifePopup.h"

#include "engine/Localization.h"
#include "meta/map/MapScene.h"
#include "ui/AudioManager.h"
#include "progress/Configure.h"
#include "progress/GameData.h"
#include "progress/Life.h"

using namespace engine;

void LifePopup::Awake() {
    if (Entity* o = entity()->FindChild("LifeRemain")) lifeRemain = o->GetComponent<UIText>();
    if (Entity* o = entity()->FindChild("Price/Cost")) recoveryCost = o->GetComponent<UIText>();
    if (Entity* o = entity()->FindChild("NextLife")) nextLife = o->GetComponent<UIText>();
    recoveryButton = entity()->FindChild("RefillButton");
}

// With nothing to buy and no life to wait for, the button, the price's parent object and the
// countdown label are hidden.
void LifePopup::ShowFull() {
    const int max = Configure::instance ? Configure::instance->maxLife : 0;
    if (UIText* t = lifeRemain.get()) t->text = Tr("生命: ") + Num(max) + "/" + Num(max);
    if (Entity* b = recoveryButton.get()) b->SetActive(false);
    if (UIText* t = recoveryCost.get())
        if (Entity* price = t->entity()->parent()) price->SetActive(false);
    if (UIText* t = nextLife.get()) t->entity()->SetActive(false);
}

void LifePopup::ShowLives() {
    const Configure* c = Configure::instance.get();
    if (!c) return;
    shownLife_ = c->life;
    if (c->life < c->maxLife) {
        if (UIText* t = lifeRemain.get())
            t->text = Tr("生命: ") + Num(c->life) + "/" + Num(c->maxLife);
        // With 2 of 5 lives left and 10 coins per life, the price is (5 - 2) * 10 = 30.
        cost = (c->maxLife - c->life) * c->recoveryCostPerLife;
        if (UIText* t = recoveryCost.get()) t->text = Num(cost);
    } else {
        ShowFull();
    }
}

void LifePopup::Start() {
    ShowLives();
    Update();
}

void LifePopup::Update() {
    const Configure* c = Configure::instance.get();
    if (!c) return;
    if (c->life != shownLife_) ShowLives();
    if (UIText* t = nextLife.get(); t && c->life < c->maxLife)
        t->text = FormatPlaceholders(Tr("下一条生命: {0}"), {LifeCountdownText(*c)});
}

void LifePopup::RecoveryButtonClick() {
    GameData* data = GameData::instance.get();
    Configure* c = Configure::instance.get();
    if (!data || !c) return;
    if (c->life >= c->maxLife) {  // filled up meanwhile by the countdown: nothing to buy
        ShowFull();
        return;
    }
    // The price is the one ShowLives last worked out; a player with exactly that many coins can
    // still pay.
    if (cost <= data->GetPlayerCoin()) {
        data->SavePlayerCoin(data->GetPlayerCoin() - cost);
        if (AudioManager* audio = AudioManager::instance.get()) audio->CoinPayAudio();
        InvokeBoundAction(nullptr, "MapScene", "UpdateCoinAmountLabel");
        // Without a running Life the count goes straight into Configure, which SaveLifeInfo below
        // writes out.
        if (Life* lives = Life::Running()) lives->AddLife(c->maxLife);
        else c->life = c->maxLife;
        c->timer = 0;
        // The coins are saved at once, so the lives they bought are too.
        c->SaveLifeInfo();
        ShowFull();
        return;
    }
    // Too few coins: nothing is charged, and the coin shop opens, since an open lives dialog does
    // not block it.
    if (MapScene* map = MapScene::instance.get()) map->CoinButtonClick();
}

void LifePopup::ButtonClickAudio() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

bool LifePopup::InvokeAction(const std::string& action) {
    if (action == "RecoveryButtonClick") RecoveryButtonClick();
    else if (action == "ButtonClickAudio") ButtonClickAudio();
    else return false;
    return true;
}
