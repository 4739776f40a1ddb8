/*
 * Times the wait between card picks and pays out the picked card's coins. Start loads the stored
 * next-pick time and reads the clock; Update then moves `timer` by frame time and switches between
 * the countdown and the ready mark. ClaimPrize relies on `availableReward`, which CheckRewards
 * works out, so CheckRewards has to run after a change to `timer` or `lastRewardTime`. The stored
 * time wins over the field: GetLastTime copies it back whenever the key exists.
 */
#include "meta/rewards/DailyRewards.h"

#include <algorithm>
#include <cmath>

#include "meta/Coins.h"
#include "meta/PrizeJournal.h"
#include "meta/rewards/RewardTime.h"
#include "ui/AudioManager.h"
#include "progress/GameData.h"
#include "progress/TrustedClock.h"

using namespace engine;

namespace {
const char* const kNextClaimTime = "Next_claim_Time";
const char* const kLastReward = "LastReward";
constexpr int kMostCoinsOnACard = 1'000'000;
}  // namespace

DailyRewards* DailyRewards::Instance() {
    for (Entity* o : AllObjects())
        if (!o->destroyed())
            if (auto* d = o->GetComponent<DailyRewards>()) return d;
    // A clock without a button: it keeps the rules and shows nothing.
    return CreateObject("DailyRewards")->AddComponent<DailyRewards>();
}

void DailyRewards::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    if (auto it = f.find("rewardsCoin"); it != f.end() && it->is_array()) {
        // A list in the scene data replaces the default amounts. Entries that are not integers are
        // dropped, so a list without integers leaves no cards to deal.
        rewardsCoin.clear();
        for (const Json& v : *it)
            if (v.is_number_integer()) rewardsCoin.push_back(v.get<int>());
    }
    timePath_ = f.value("time", timePath_);
    timeOkPath_ = f.value("timeOk", timeOkPath_);
}

void DailyRewards::Awake() {
    if (Entity* o = entity()->FindChild(timePath_)) time = o->GetComponent<UIText>();
    timeOk = entity()->FindChild(timeOkPath_);
}

// The size of this list is the number of cards. {10, 10, 0, 50} gives {10, 50}. Amounts must be
// distinct because cards and stored deals are checked by value.
std::vector<int> DailyRewards::DealableAmounts() const {
    std::vector<int> out;
    for (int amount : rewardsCoin) {
        if (amount <= 0 || amount > kMostCoinsOnACard || std::find(out.begin(), out.end(), amount) != out.end()) {
            Log::Info("daily rewards: the card amount ", amount,
                      " is left out (amounts are distinct, from 1 to ", kMostCoinsOnACard, ")");
            continue;
        }
        out.push_back(amount);
    }
    return out;
}

int DailyRewards::Subscribe(std::function<void(Entity*)> claimed, std::function<void()> alreadyClaimed) {
    // Both handlers share one id, so a single Unsubscribe removes the pair. Ids start at 1, so 0
    // matches no entry.
    const int id = nextSubscriber_++;
    onClaimPrize.emplace_back(id, std::move(claimed));
    onPrizeAlreadyClaimed.emplace_back(id, std::move(alreadyClaimed));
    return id;
}

void DailyRewards::Unsubscribe(int id) {
    std::erase_if(onClaimPrize, [id](const auto& e) { return e.first == id; });
    std::erase_if(onPrizeAlreadyClaimed, [id](const auto& e) { return e.first == id; });
}

void DailyRewards::GetLastTime() {
    // A missing key leaves `lastRewardTime` as it is, so deleting the key alone does not end a
    // running wait.
    if (!Preferences::HasKey(kNextClaimTime)) return;
    const std::string text = Preferences::GetString(kNextClaimTime);
    if (text.empty()) {
        Log::Info("daily rewards: \"", kNextClaimTime, "\" is not a date-time text; a pick is possible now");
        lastRewardTime = DateTime{};
        return;
    }
    if (auto parsed = RewardTime::ParseRoundTrip(text)) {
        lastRewardTime = *parsed;
        return;
    }
    Log::Info("daily rewards: \"", kNextClaimTime, "\" = \"", text, "\" is unreadable; a pick is possible now");
    lastRewardTime = DateTime{};
}

// A next pick more than one wait ahead means the clock was moved back after a pick (or forward
// for it and back again): the wait starts over from now instead of lasting until that far time.
void DailyRewards::KeepWaitWithinOneHour() {
    // A stored time three hours ahead (10800 s) is cut to 3600 s. Exactly 3600 s, as right after a
    // pick, is left alone.
    if (lastRewardTime.SecondsSince(timer) <= kWaitSeconds) return;
    Log::Info("daily rewards: the next pick was ", static_cast<long long>(lastRewardTime.SecondsSince(timer)),
              " s away, more than the wait (the clock moved back); it is one hour from now");
    lastRewardTime = timer.AddSeconds(kWaitSeconds);
    Preferences::SetString(kNextClaimTime, RewardTime::FormatRoundTrip(lastRewardTime));
}

void DailyRewards::Initialize() {
    timer = TrustedClock::Now();
    t = 0;
    isInitialized = true;
}

void DailyRewards::Start() {
    GetLastTime();
    // The clock has to be set before the next step, which measures the wait against `timer`.
    Initialize();
    KeepWaitWithinOneHour();
}

void DailyRewards::CheckRewards() {
    // The dialog may ask before Start has run; the clock is then read here.
    if (!isInitialized) Initialize();
    GetLastTime();
    KeepWaitWithinOneHour();
    availableReward = lastRewardTime < timer;  // equal times are not yet a pick
}

void DailyRewards::Update() {
    // Whole seconds of frame time move the clock; the remainder is kept for the next second.
    t += Time::frameSeconds();
    // With 0.4 s kept and a frame of 2.7 s, t is 3.1: the clock moves 3 s and 0.1 s stays.
    if (t >= 1) {
        const float whole = std::floor(t);
        timer = timer.AddSeconds(whole);
        t -= whole;
    }
    // Negative only once `timer` is past the stored time, the same strict test as in CheckRewards.
    // At 0 the countdown still shows.
    const int64_t d = lastRewardTime.ticks - timer.ticks;
    if (d < 0) {
        // Lets the work below run once per wait. Without it an open dialog would be dealt anew on
        // each frame.
        if (readyShown_) return;
        readyShown_ = true;
        CheckRewards();
        if (DailyRewardsDialog* dialog = DailyRewardsDialog::Open()) {
            // Must come before BrushUI, which reads this key to mark the picked card; -1 clears
            // the mark of the previous pick.
            Preferences::SetInt(kLastReward, -1);
            dialog->BrushUI();
        }
        if (UIText* text = time.get()) text->entity()->SetActive(false);
        if (Entity* ok = timeOk.get()) ok->SetActive(true);
        return;
    }
    readyShown_ = false;
    if (UIText* text = time.get()) {
        if (!text->entity()->activeSelf()) text->entity()->SetActive(true);
        text->text = RewardTime::HoursMinutesSeconds(d);
    }
    if (Entity* ok = timeOk.get()) ok->SetActive(false);
}

DailyRewardsDialog* DailyRewardsDialog::Open() {
    Entity* o = Find("DailyRewardsPopup(Clone)");
    return o ? o->GetComponent<DailyRewardsDialog>() : nullptr;
}

void DailyRewards::ClaimPrize(Entity* card, int index, int amount) {
    if (!availableReward) {
        // Loops over a copy, so a handler may subscribe or unsubscribe while it runs.
        for (auto& [id, handler] : std::vector(onPrizeAlreadyClaimed)) handler();
        return;
    }
    const std::vector<int> amounts = DealableAmounts();
    // The amount is looked for anywhere in the table, not at `index`, because the deal shuffles
    // the amounts over the cards.
    if (!card || index < 0 || index >= static_cast<int>(amounts.size()) ||
        std::find(amounts.begin(), amounts.end(), amount) == amounts.end()) {
        Log::Info("daily rewards: card \"", card ? card->name : "", "\" is not a dealt card; nothing granted");
        return;
    }
    // Subscribers run before the coins are booked and while `availableReward` is still true.
    for (auto& [id, handler] : std::vector(onClaimPrize)) handler(card);
    // The pick and its coins go through the journal: a stop in between neither loses nor doubles them.
    const std::string next = RewardTime::FormatRoundTrip(timer.AddSeconds(kWaitSeconds));
    // The first function changes the save data, the second the stored pick and wait. `next` is
    // captured by reference, so the second has to run before this method returns.
    PrizeJournal::Book([amount](GameData& d) { d.playerCoin = Coins::Plus(d.playerCoin, amount); },
                       [index, &next] {
                           Preferences::SetInt(kLastReward, index);
                           Preferences::SetString(kNextClaimTime, next);
                       });
    StartRoutine(UpdateCoinInScene(), "UpdateCoinInScene");
    // Rereads the time just stored, which turns `availableReward` off. It has to come before
    // BrushUI, which would otherwise shuffle the cards and overwrite the deal the player picked
    // from.
    CheckRewards();
    if (DailyRewardsDialog* dialog = DailyRewardsDialog::Open()) dialog->BrushUI();
}

// The coins are already booked when this starts; only the sound and the map label wait 0.6 s.
Routine DailyRewards::UpdateCoinInScene() {
    co_await Wait{0.6f};
    if (AudioManager* audio = AudioManager::instance.get()) audio->CoinAddAudio();
    Coins::RefreshMapLabel();
}

void DailyRewards::Reset() { Preferences::DeleteKey(kNextClaimTime); }
