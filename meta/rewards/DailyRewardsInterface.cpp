/*
 * Deals the coin amounts onto the cards and redraws them whenever the state of the pick changes.
 * BrushUI is the common path: it shuffles if a pick is possible, spawns the cards if there are
 * none, then fills each card from Preferences. The deal is stored there as "coin0", "coin1" and so
 * on, beside the index of the picked card, so a dialog opened again during the wait shows the same
 * result. The rules are checked before BrushUI, because the shuffle goes by their
 * `availableReward`.
 */
#include "meta/rewards/DailyRewardsInterface.h"

#include <algorithm>

#include "meta/rewards/DailyRewardUI.h"
#include "meta/rewards/DailyRewards.h"
#include "ui/AudioManager.h"

using namespace engine;

namespace {
constexpr int kAmountShownWhenUnknown = 0;

// The amount stored for card `index`, when it is one the table can deal.
int StoredAmount(int index, const std::vector<int>& amounts) {
    const std::string key = "coin" + std::to_string(index);
    const int stored = Preferences::GetInt(key, kAmountShownWhenUnknown);
    // A stored amount that has since been taken out of the table is not shown; the card falls back
    // to 0.
    if (std::find(amounts.begin(), amounts.end(), stored) != amounts.end()) return stored;
    if (Preferences::HasKey(key)) Log::Info("daily rewards: \"", key, "\" holds no amount of the table; shown as 0");
    return kAmountShownWhenUnknown;
}

// The stored index of the picked card; -1 (no card) when it is of the wrong type or out of the table.
int StoredPick(int cards) {
    if (!Preferences::HasKey("LastReward")) return 0;
    // The default -2 is neither an index nor the -1 that means no pick, so it ends in the log line
    // below.
    const int pick = Preferences::GetInt("LastReward", -2);
    if (pick == -1 || (pick >= 0 && pick < cards)) return pick;
    Log::Info("daily rewards: \"LastReward\" is not a card of the table; no card is marked");
    return -1;
}
}  // namespace

DailyRewardsInterface* DailyRewardsInterface::Open() {
    Entity* o = Find("DailyRewardsPopup(Clone)");
    return o ? o->GetComponent<DailyRewardsInterface>() : nullptr;
}

void DailyRewardsInterface::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    dailyRewardPrefab = f.value("dailyRewardPrefab", dailyRewardPrefab);
    groupPath_ = f.value("dailyRewardsGroup", groupPath_);
    // At least 1, because BrushUI divides by `columns`.
    if (auto it = f.find("columns"); it != f.end() && it->is_number_integer()) columns = std::max(1, it->get<int>());
    // Needs two numbers, width then height; otherwise the default cell size stays.
    if (auto it = f.find("cellSize"); it != f.end() && it->is_array() && it->size() >= 2 && (*it)[0].is_number() &&
                                      (*it)[1].is_number())
        cellSize = {(*it)[0].get<float>(), (*it)[1].get<float>(), 0};
}

void DailyRewardsInterface::Awake() {
    // If the group is not found the handle stays empty, and BrushUI puts the cards directly under
    // the dialog.
    dailyRewardsGroup = entity()->FindChild(groupPath_);
    panelReward = entity()->FindChild("PanelReward");
    if (Entity* p = panelReward.get())
        if (Entity* t = p->FindChild("Text")) txtReward = t->GetComponent<UIText>();
}

void DailyRewardsInterface::Start() {
    DailyRewards* rewards = DailyRewards::Instance();
    rewards->CheckRewards();
    // The subscribers hold a handle instead of `this`, so a call that comes after the dialog is
    // gone does nothing.
    Handle<DailyRewardsInterface> self(this);
    subscription_ = rewards->Subscribe(
        [self](Entity* card) {
            if (auto* d = self.get()) d->OnClaimPrize(card);
        },
        [self] {
            if (auto* d = self.get()) d->OnPrizeAlreadyClaimed();
        });
    BrushUI();
}

void DailyRewardsInterface::OnDestroy() {
    // Searches the objects instead of calling Instance(), which would create a new DailyRewards if
    // the scene's one is already gone.
    for (Entity* o : AllObjects())
        if (auto* d = o->GetComponent<DailyRewards>()) d->Unsubscribe(subscription_);
}

bool DailyRewardsInterface::InvokeAction(const std::string& action) {
    if (action == "OnClaimClick") OnClaimClick();
    else if (action == "OnCloseRewardsClick") OnCloseRewardsClick();
    else if (action == "ButtonClickAudio") ButtonClickAudio();
    else if (action == "OnResetClick") OnResetClick();
    else if (action == "OnAdvanceDayClick") OnAdvanceDayClick();
    else if (action == "OnAdvanceHourClick") OnAdvanceHourClick();
    else if (action == "OnClickClose") {
        // Closing is passed on to each card that still exists.
        for (auto& card : button)
            if (DailyRewardUI* c = card.get()) c->OnClickClose();
    } else return false;
    return true;
}

void DailyRewardsInterface::Shuffle() {
    DailyRewards* rewards = DailyRewards::Instance();
    // While the wait lasts the stored deal must stay, since the cards then show what the player
    // picked from.
    if (!rewards->availableReward) return;
    // Each amount goes to a place drawn at random among those still free: a uniform deal.
    const std::vector<int> amounts = rewards->DealableAmounts();
    const int n = static_cast<int>(amounts.size());
    std::vector<int> result(n, 0);
    std::vector<bool> placed(n, false);
    // `place` moves on only after a free draw. For {10, 20, 30} the draws 2, 2, 0, 1 store 30, 10,
    // 20: the second 2 is taken and drawn again.
    for (int place = 0; place < n;) {
        const int b = Random::Range(0, n);
        if (placed[b]) continue;
        placed[b] = true;
        result[place] = amounts[b];
        Preferences::SetInt("coin" + std::to_string(place), amounts[b]);
        ++place;
    }
    coinNumber = result;
}

void DailyRewardsInterface::BrushUI() {
    Shuffle();
    DailyRewards* rewards = DailyRewards::Instance();
    const std::vector<int> amounts = rewards->DealableAmounts();
    const int count = static_cast<int>(amounts.size());
    // Cards are made once; later calls refill the same ones, so their number stays that of the
    // first call.
    if (button.empty()) {
        Entity* group = dailyRewardsGroup.get();
        // Rounds up: 7 cards in 3 columns take (7 + 2) / 3 = 3 rows.
        const int rows = (count + columns - 1) / columns;
        for (int i = 0; i < count; ++i) {
            Entity* card = Spawn(dailyRewardPrefab, group ? group : entity());
            if (!card) {
                Log::Info("daily rewards: no card template \"", dailyRewardPrefab, "\"");
                break;
            }
            // The name carries the index that Index() reads back below and that picks the card's
            // "coin" key.
            card->name = std::to_string(i);
            card->localScale = {1, 1, 1};
            const int row = i / columns, column = i % columns;
            // A short last row is centred by its own count. Six cards in 3 columns with 180 x 230
            // cells put card 0 at (-180, 115) and card 5 at (180, -115); with four cards, card 3
            // stands alone at x = 0.
            const int inRow = std::min(columns, count - row * columns);
            card->localPosition = {(column - (inRow - 1) * 0.5f) * cellSize.x, ((rows - 1) * 0.5f - row) * cellSize.y, 0};
            button.emplace_back(card->GetComponent<DailyRewardUI>());
        }
    }
    // Read after Shuffle and clamped to the table, so an index beyond the present number of cards
    // marks none.
    const int pick = StoredPick(count);
    for (auto& handle : button) {
        DailyRewardUI* card = handle.get();
        if (!card) continue;
        // The state and the amount are set before DiaPlayMode is called on the card.
        card->isAvailable = rewards->availableReward;
        card->isClaimed = card->Index() == pick;
        card->SetAmount(StoredAmount(card->Index(), amounts));
        card->DiaPlayMode();
    }
}

// Called from ClaimPrize when a card is picked during the wait: all the cards shake and nothing is
// stored.
void DailyRewardsInterface::OnPrizeAlreadyClaimed() {
    for (auto& handle : button)
        if (DailyRewardUI* card = handle.get()) Tweens::ShakeRotation(card->entity(), -20, 0.3f);
}

void DailyRewardsInterface::OnClaimPrize(Entity*) {}

void DailyRewardsInterface::OnCloseRewardsClick() {
    if (Entity* p = panelReward.get()) p->SetActive(false);
}

// Takes a handle because the object may be destroyed during the one-second wait.
Routine DailyRewardsInterface::Close(Handle<Entity> go) {
    co_await Wait{1.0f};
    if (Entity* o = go.get()) o->SetActive(false);
}

void DailyRewardsInterface::ButtonClickAudio() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}

void DailyRewardsInterface::OnResetClick() {
    DailyRewards* rewards = DailyRewards::Instance();
    rewards->Reset();
    // Clearing the key is not enough: GetLastTime keeps the field when the key is missing, so the
    // wait would go on.
    rewards->lastRewardTime = DateTime{};
    rewards->CheckRewards();
    BrushUI();
}

void DailyRewardsInterface::OnAdvanceDayClick() {
    DailyRewards* rewards = DailyRewards::Instance();
    // Moves only the clock in memory. A day is longer than the one-hour wait, so a pick becomes
    // possible and BrushUI deals anew.
    rewards->timer = rewards->timer.AddSeconds(86400);
    rewards->CheckRewards();
    BrushUI();
}

void DailyRewardsInterface::OnAdvanceHourClick() {
    DailyRewards* rewards = DailyRewards::Instance();
    // Moves the clock by 1200 s, a third of the wait. The cards are not redrawn here;
    // DailyRewards::Update does that when the wait ends.
    rewards->timer = rewards->timer.AddSeconds(20 * 60);
    rewards->CheckRewards();
}
