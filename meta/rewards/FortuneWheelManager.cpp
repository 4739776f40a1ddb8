/*
 * Spins a wheel of twelve sectors, free or for coins, and books the prize in the save before the
 * wheel moves. TurnWheel draws the sector, works out the prize from the final angle and books it;
 * Update then eases the wheel to that angle and has the prize shown. `booked_` carries the prize
 * from one to the other, so that RewardCoins does not add it a second time. `_isFreeTurnAvailable`
 * decides which button shows and which kind of turn a click starts: UpdateFreeTurnTimer sets it
 * and SetNextFreeTime clears it.
 */
#include "meta/rewards/FortuneWheelManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Localization.h"
#include "meta/Coins.h"
#include "meta/PrizeJournal.h"
#include "meta/rewards/RewardTime.h"
#include "ui/AudioManager.h"
#include "progress/GameData.h"
#include "progress/TrustedClock.h"

using namespace engine;

namespace {
constexpr float kTurnSeconds = 4.0f;
// The 64-bit first factor keeps the whole product in 64 bits.
constexpr int64_t kWeekTicks = 7LL * 86400 * DateTime::TicksPerSecond;

int CoinsOf(LUCKY_SPIN_REWARDS award) {
    switch (award) {
        case LUCKY_SPIN_REWARDS::FIVE_COINS_REWARD: return 5;
        case LUCKY_SPIN_REWARDS::TEN_COINS_REWARD: return 10;
        case LUCKY_SPIN_REWARDS::TWENTY_COINS_REWARD: return 20;
        case LUCKY_SPIN_REWARDS::THIRTY_COINS_REWARD: return 30;
        // Boosters are worth no coins, and an unknown award adds nothing when AddPrize falls back
        // to coins.
        default: return 0;
    }
}

// Leaves out the Save call because it also runs inside a journal booking; StoreFreeTurn is the
// variant for writes made outside one.
void MarkFreeTurn(DateTime when) {
    Preferences::SetString(FortuneWheelManager::LAST_FREE_TURN_TIME_NAME, std::to_string(when.ticks));
}
void StoreFreeTurn(DateTime when) {
    MarkFreeTurn(when);
    Preferences::Save();
}

// Adds in 64 bits and stops at the largest int instead of wrapping: 2147483640 + 10 gives
// 2147483647.
int Plus(int stock, int n) { return static_cast<int>(std::min<long long>(static_cast<long long>(stock) + n, INT_MAX)); }
}  // namespace

void FortuneWheelManager::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    // Not below 0, since a negative price would add coins on a paid turn.
    if (auto it = f.find("SpinCost"); it != f.end() && it->is_number_integer()) SpinCost = std::max(0, it->get<int>());
    if (auto it = f.find("boosterRewardCount"); it != f.end() && it->is_number_integer())
        boosterRewardCount = std::max(0, it->get<int>());
    if (auto it = f.find("awardImage"); it != f.end() && it->is_array()) {
        awardImage.clear();
        // An entry that is not text still takes up its place, because the images are found by
        // position.
        for (const Json& v : *it) awardImage.push_back(v.is_string() ? v.get<std::string>() : std::string());
    }
}

void FortuneWheelManager::Awake() {
    // The order matters: position 0 is the coin, and a booster of kind k uses position k - 3, so
    // kinds 4 to 11 use 1 to 8. An empty list in the scene data also gets these defaults.
    if (awardImage.empty())
        awardImage = {"Sprites/UI/coin",          "Sprites/UI/booster_single",     "Sprites/UI/booster_row",
                      "Sprites/UI/booster_column", "Sprites/UI/booster_rainbow",    "Sprites/UI/booster_oven",
                      "Sprites/UI/booster_five_moves", "Sprites/UI/booster_begin_rainbow", "Sprites/UI/booster_begin_bomb"};
    Entity* me = entity();
    Circle = me->FindChild("Wheel/Circle");
    FreeTurnButton = me->FindChild("FreeTurnButton");
    PaidTurnButton = me->FindChild("PaidTurnButton");
    NextTurnTimerWrapper = me->FindChild("Timer");
    // Gives nullptr when the object is not there, so the handle stays empty and later uses skip
    // it.
    auto text = [me](const char* path) -> UIText* {
        Entity* o = me->FindChild(path);
        return o ? o->GetComponent<UIText>() : nullptr;
    };
    CurrentCoinsText = text("Coins/Current");
    DeltaCoinsText = text("Coins/Delta");
    NextFreeTurnTimerText = text("Timer/Text");
    if (Entity* o = me->FindChild("Coins/Delta/Image")) CoinsDeltaImage = o->GetComponent<UIImage>();
}

bool FortuneWheelManager::InvokeAction(const std::string& action) {
    if (action == "TurnWheelButtonClick") TurnWheelButtonClick();
    else if (action == "TurnWheelForFree") TurnWheelForFree();
    else if (action == "TurnWheelForCoins") TurnWheelForCoins();
    else if (action == "ButtonClickAudio") ButtonClickAudio();
    else return false;
    return true;
}

// Missing and unreadable times both come back as nullopt, and Start treats them alike.
std::optional<DateTime> FortuneWheelManager::StoredLastFreeTurn() {
    if (!Preferences::HasKey(LAST_FREE_TURN_TIME_NAME)) return std::nullopt;
    const std::string text = Preferences::GetString(LAST_FREE_TURN_TIME_NAME);
    auto parsed = RewardTime::ParseTicks(text);
    if (!parsed) Log::Info("lucky spin: \"", LAST_FREE_TURN_TIME_NAME, "\" = \"", text, "\" is no tick count");
    return parsed;
}

void FortuneWheelManager::Start() {
    _currentCoinsAmount = _previousCoinsAmount = Coins::Balance();
    _turnCost = SpinCost;
    if (UIText* t = CurrentCoinsText.get()) t->text = std::to_string(_currentCoinsAmount);
    if (UIText* t = DeltaCoinsText.get()) t->entity()->SetActive(false);
    if (_isFreeTurnEnabled) {
        const DateTime now = TrustedClock::Now();
        auto last = StoredLastFreeTurn();
        // Dating the last turn a week back makes the turn ready as long as the configured wait is
        // shorter than seven days. The lower bound of 0 keeps the tick count from going negative.
        if (!last) {
            // Never spun (or unreadable): the first free spin is ready at once.
            StoreFreeTurn(DateTime{std::max<int64_t>(0, now.ticks - kWeekTicks)});
        } else if (*last > now) {
            Log::Info("lucky spin: the last free spin lies ", static_cast<long long>(last->SecondsSince(now)),
                      " s in the future (the clock moved back); the wait starts now");
            StoreFreeTurn(now);
        }
        // Comes after the two corrections above, because it reads the stored time again.
        SetNextFreeTime();
    } else if (Entity* w = NextTurnTimerWrapper.get()) {
        w->SetActive(false);
    }
}

void FortuneWheelManager::SetNextFreeTime() {
    _timerRemainingHours = _timerMaxHours;
    _timerRemainingMinutes = _timerMaxMinutes;
    _timerRemainingSeconds = _timerMaxSeconds;
    // Without a readable time the full wait counts from now.
    const DateTime last = StoredLastFreeTurn().value_or(TrustedClock::Now());
    _nextFreeTurnTime = last.AddSeconds(_timerMaxHours * 3600.0 + _timerMaxMinutes * 60.0 + _timerMaxSeconds);
    // Off even when the wait is already over; the next Update measures it and turns it on again.
    _isFreeTurnAvailable = false;
}

void FortuneWheelManager::UpdateFreeTurnTimer() {
    // Measured on the whole span, so a wait of exactly a day is not mistaken for none.
    const int64_t r = _nextFreeTurnTime.ticks - TrustedClock::Now().ticks;
    // Whole seconds, cut towards zero: with less than one second left, or with the time already
    // passed, the turn counts as ready.
    const int64_t seconds = r / DateTime::TicksPerSecond;
    UIText* text = NextFreeTurnTimerText.get();
    if (seconds < 1) {
        _timerRemainingHours = _timerRemainingMinutes = _timerRemainingSeconds = 0;
        if (text) text->text = "  Ready!";
        _isFreeTurnAvailable = true;
        return;
    }
    // 3725 seconds split into 1 hour, 2 minutes and 5 seconds, shown as "  01:02:05".
    _timerRemainingHours = static_cast<int>(seconds / 3600);
    _timerRemainingMinutes = static_cast<int>(seconds / 60 % 60);
    _timerRemainingSeconds = static_cast<int>(seconds % 60);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "  %02d:%02d:%02d", _timerRemainingHours, _timerRemainingMinutes,
                  _timerRemainingSeconds);
    if (text) text->text = buffer;
}

void FortuneWheelManager::ShowTurnButtons() {
    // A free turn goes before a paid one, so the player is not offered to pay while one is ready.
    if (_isFreeTurnAvailable) {
        ShowFreeTurnButton();
    } else if (_isPaidTurnEnabled) {
        ShowPaidTurnButton();
        // The paid button was just switched on; it goes off again while the wheel turns or when
        // the coins do not cover the price.
        if (_isStarted || _turnCost > _currentCoinsAmount) DisablePaidTurnButton();
    } else {
        DisableFreeTurnButton();
        DisablePaidTurnButton();
    }
}

void FortuneWheelManager::Update() {
    ShowTurnButtons();
    // Stops measuring once the turn is ready; spending it through SetNextFreeTime starts this
    // again.
    if (_isFreeTurnEnabled && !_isFreeTurnAvailable) UpdateFreeTurnTimer();
    if (!_isStarted) return;
    _currentLerpRotationTime += Time::frameSeconds();
    Entity* wheel = Circle.get();
    // Ends after four seconds, or sooner if the wheel already stands at the final angle. Without a
    // wheel object the time still runs out and the prize is still given.
    if (_currentLerpRotationTime <= kTurnSeconds && (!wheel || wheel->localRotation != _finalAngle)) {
        const float x = _currentLerpRotationTime / kTurnSeconds;
        // Starts and ends with no speed: x = 0 gives 0, x = 0.5 gives 0.125 * (0.5 * -12 + 10) =
        // 0.5, and x = 1 gives 1.
        const float eased = x * x * x * (x * (6 * x - 15) + 10);
        if (wheel) wheel->localRotation = _startAngle + (_finalAngle - _startAngle) * eased;
        return;
    }
    _isStarted = false;
    _currentLerpRotationTime = kTurnSeconds;
    // Drops the whole turns and keeps the sign: -1890 becomes -90. GiveAwardByAngle reads this
    // value, and the next turn starts from it.
    _startAngle = std::fmod(_finalAngle, 360.0f);
    if (wheel) wheel->localRotation = _startAngle;
    GiveAwardByAngle();
    StartRoutine(HideCoinsDelta());
}

void FortuneWheelManager::OnDestroy() {
    // Closed mid-turn: the prize is in the save already; the map shows the balance it left.
    if (_isStarted) Coins::RefreshMapLabel();
}

void FortuneWheelManager::TurnWheelButtonClick() {
    bool isFree;
    // A ready free turn is spent before any coins; with neither a free turn nor enough coins the
    // click does nothing.
    if (_isFreeTurnAvailable) isFree = true;
    else if (_isPaidTurnEnabled && _currentCoinsAmount >= _turnCost) isFree = false;
    else return;
    TurnWheel(isFree);
}

void FortuneWheelManager::TurnWheel(bool isFree) {
    _currentLerpRotationTime = 0;
    const int r = Random::Range(0, 12);
    _isStarted = true;
    // The coin label counts from this value to the new balance.
    _previousCoinsAmount = _currentCoinsAmount;
    _finalAngle = -(_sectorsAngles[r] + 1800);  // five whole turns clockwise, then the sector
    // The same remainder that Update leaves in `_startAngle`, so the prize booked here is the one
    // shown when the wheel stops.
    const auto prize = PrizeAt(std::fmod(_finalAngle, 360.0f));

    if (isFree) {
        // The spent free turn and its prize go through the journal: a stop in between neither loses
        // nor doubles them.
        const DateTime now = TrustedClock::Now();
        PrizeJournal::Book([&](GameData& d) { if (prize) AddPrize(d, *prize); }, [now] { MarkFreeTurn(now); });
        // Has to follow the booking, which stores the time of this turn; before it, the wait would
        // be counted from the turn before.
        SetNextFreeTime();
        // A free turn leaves the coin balance and the labels alone until the wheel stops.
        booked_ = prize;
        return;
    }
    if (GameData* data = GameData::instance.get()) {
        // One write for the price and the prize together.
        data->playerCoin = std::max(0, data->playerCoin - _turnCost);
        // Added after the price is taken, so a balance that was held at 0 still gets the full
        // prize.
        if (prize) AddPrize(*data, *prize);
        data->SaveGameData(data->PrepareGameData());
    }
    booked_ = prize;
    // Only the price is taken here; RewardCoins adds a coin prize when the wheel stops. With 100
    // coins, a price of 30 and a prize of 20, the save holds 90 at once while this field stays at
    // 70 during the turn.
    _currentCoinsAmount -= _turnCost;
    if (UIText* t = DeltaCoinsText.get()) {
        t->text = Signed('-', _turnCost);
        t->entity()->SetActive(true);
    }
    if (UIImage* icon = CoinsDeltaImage.get(); icon && !awardImage.empty()) icon->SetSprite(awardImage[0]);
    if (AudioManager* audio = AudioManager::instance.get()) audio->CoinPayAudio();
    Coins::RefreshMapLabel();
    StartRoutine(HideCoinsDelta());
    // A count still running is stopped first, so that two routines do not write the same label in
    // turn.
    StopRoutine("UpdateCoinsAmount");
    StartRoutine(UpdateCoinsAmount(), "UpdateCoinsAmount");
}

std::optional<LUCKY_SPIN_REWARDS> FortuneWheelManager::PrizeAt(float angle) const {
    const int whole = static_cast<int>(angle);
    // Only multiples of 30 from -330 to 0 name a sector; anything else has no prize.
    if (whole > 0 || whole <= -360 || whole % 30 != 0) return std::nullopt;
    const int steps = -whole / 30;  // sectors the wheel turned clockwise past the first
    const R sectors[12] = {Sector1, Sector2, Sector3, Sector4,  Sector5,  Sector6,
                           Sector7, Sector8, Sector9, Sector10, Sector11, Sector12};
    // Turning clockwise brings the sectors up in reverse order: -30 gives Sector12, -90 gives
    // Sector10 and -330 gives Sector2. Zero steps need their own case, because 12 - 0 would lie
    // past the end of the array.
    return sectors[steps == 0 ? 0 : 12 - steps];
}

void FortuneWheelManager::GiveAwardByAngle() {
    if (auto prize = PrizeAt(_startAngle)) RewardCoins(*prize);
    else Log::Info("lucky spin: the wheel rests between sectors at ", _startAngle, " degrees; no prize");
}

// Changes only the data it is given and does not save, so a caller can put the price and the prize
// into one write.
void FortuneWheelManager::AddPrize(GameData& d, LUCKY_SPIN_REWARDS award) const {
    const int n = boosterRewardCount;
    switch (award) {
        case R::SINGLE_BREAKER_REWARD: d.singleBreaker = Plus(d.singleBreaker, n); break;
        case R::ROW_BREAKER_REWARD: d.rowBreaker = Plus(d.rowBreaker, n); break;
        case R::COL_BREAKER_REWARD: d.columnBreaker = Plus(d.columnBreaker, n); break;
        case R::RAINBOW_BREAKER_REWARD: d.rainbowBreaker = Plus(d.rainbowBreaker, n); break;
        case R::OVEN_BREAKER_REWARD: d.ovenBreaker = Plus(d.ovenBreaker, n); break;
        case R::BEGIN_FIVE_MOVE_REWARD: d.beginFiveMoves = Plus(d.beginFiveMoves, n); break;
        case R::BEGIN_RAINBOW_REWARD: d.beginRainbow = Plus(d.beginRainbow, n); break;
        case R::BEGIN_BOMB_BREAKER_REWARD: d.beginBombBreaker = Plus(d.beginBombBreaker, n); break;
        // The coin prizes end up here, with the amount taken from CoinsOf.
        default: d.playerCoin = Plus(d.playerCoin, CoinsOf(award)); break;
    }
}

// Without loaded game data nothing is added or saved.
void FortuneWheelManager::Book(LUCKY_SPIN_REWARDS award) {
    GameData* data = GameData::instance.get();
    if (!data) return;
    AddPrize(*data, award);
    data->SaveGameData(data->PrepareGameData());
}

void FortuneWheelManager::RewardCoins(LUCKY_SPIN_REWARDS award) {
    const int kind = static_cast<int>(award);
    if (kind < 0 || kind > 11) {
        Log::Trace("Default award");
        return;
    }
    // An empty `booked_` also differs from the award, so a call without a turn books here, while
    // the prize of a finished turn is only shown.
    if (booked_ != award) {
        // A prize given without a turn that booked it (a direct call): book it now.
        Book(award);
    }
    // Cleared after one use, so a later call with the same award books it again instead of taking
    // it as already saved.
    booked_.reset();
    UIText* delta = DeltaCoinsText.get();
    // Kinds 0 to 3 are coins and move the shown balance; 4 to 11 are boosters and change only the
    // text and the icon.
    if (kind <= 3) {
        const int n = CoinsOf(award);
        _currentCoinsAmount = Plus(_currentCoinsAmount, n);
        if (delta) delta->text = Signed('+', n);
        StopRoutine("UpdateCoinsAmount");
        StartRoutine(UpdateCoinsAmount(), "UpdateCoinsAmount");
        Coins::RefreshMapLabel();
    } else {
        if (delta) delta->text = Signed('+', boosterRewardCount);
        // The size check covers an image list from the scene data that is shorter than the list of
        // boosters; the icon then stays as it was.
        if (UIImage* icon = CoinsDeltaImage.get(); icon && static_cast<size_t>(kind - 3) < awardImage.size())
            icon->SetSprite(awardImage[kind - 3]);
    }
    if (delta) delta->entity()->SetActive(true);
    if (AudioManager* audio = AudioManager::instance.get()) audio->CoinAddAudio();
}

// Started for the price and again for the prize. The one for the price ends after a second, while
// the wheel is usually still turning, so it does not hide the prize text.
Routine FortuneWheelManager::HideCoinsDelta() {
    co_await Wait{1.0f};
    if (UIText* t = DeltaCoinsText.get()) t->entity()->SetActive(false);
}

Routine FortuneWheelManager::UpdateCoinsAmount() {
    for (float elapsed = 0; elapsed < 0.5f; elapsed += Time::frameSeconds()) {
        // The factor reaches 1 at half a second. Going from 70 to 90, the label shows 80 after
        // 0.25 s.
        const float shown = _previousCoinsAmount + (_currentCoinsAmount - _previousCoinsAmount) * std::min(1.0f, 2 * elapsed);
        if (UIText* t = CurrentCoinsText.get()) t->text = std::to_string(static_cast<int>(std::floor(shown)));
        co_await NextFrame{};
    }
    // The loop can end before the last step is drawn, so the exact balance is written here and
    // becomes the start of the next count.
    _previousCoinsAmount = _currentCoinsAmount;
    if (UIText* t = CurrentCoinsText.get()) t->text = std::to_string(_currentCoinsAmount);
}

// Each of the two Show methods switches one button on and the other off, so the free and the paid
// button are not offered together.
void FortuneWheelManager::ShowFreeTurnButton() {
    EnableFreeTurnButton();
    DisablePaidTurnButton();
}

void FortuneWheelManager::ShowPaidTurnButton() {
    EnablePaidTurnButton();
    DisableFreeTurnButton();
}

// A null button is passed over, so a layout without one of the buttons still works.
void FortuneWheelManager::EnableButton(Entity* button) {
    if (button) button->SetActive(true);
}

void FortuneWheelManager::DisableButton(Entity* button) {
    if (button) button->SetActive(false);
}

void FortuneWheelManager::ButtonClickAudio() {
    if (AudioManager* audio = AudioManager::instance.get()) audio->ButtonClickAudio();
}
