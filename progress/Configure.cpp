/*
 * Holds the game's settings and the stored state of the lives. Deserialize fills the fields by
 * name, and Awake makes the first object the shared instance that outlives its scene. LoadLifeInfo
 * then takes life, timer and exitDateTime from the preferences, mending each one separately, and
 * SaveLifeInfo writes them back on pause and quit. Saving does nothing until a load has taken
 * place, so the load has to come first.
 */
#include "progress/Configure.h"

#include <functional>
#include <map>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "progress/DateText.h"
#include "progress/Life.h"
#include "progress/TrustedClock.h"

engine::Handle<Configure> Configure::instance;

namespace {
using engine::Json;

// The Read overloads leave out unchanged when the type does not fit, so the field keeps its
// earlier value. This one takes whole numbers as well as fractions.
bool Read(const Json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
}
// A number written with a fraction, even 5.0, is refused here and not rounded.
bool Read(const Json& v, int& out) {
    if (!v.is_number_integer()) return false;
    out = v.get<int>();
    return true;
}
bool Read(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}
bool Read(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}
}  // namespace

void Configure::Deserialize(const Json& fields) {
    if (!fields.is_object()) return;
    using Reader = std::function<bool(const Json&)>;
    // The field's own type picks the Read overload. Each reader holds a reference to a field of
    // this object, so it must not outlive the object.
    auto bind = [](auto& field) -> Reader { return [&field](const Json& v) { return Read(v, field); }; };
    // Built anew on each call, because the readers point into this object; a table shared between
    // objects would write into the first one. A new setting needs a row here, or its name is
    // reported as unknown.
    const std::map<std::string, Reader> table = {
        {"swapTime", bind(swapTime)},
        {"destroyTime", bind(destroyTime)},
        {"dropTime", bind(dropTime)},
        {"changingTime", bind(changingTime)},
        {"hintDelay", bind(hintDelay)},
        {"scoreItem", bind(scoreItem)},
        {"finishedScoreItem", bind(finishedScoreItem)},
        {"bonus1Star", bind(bonus1Star)},
        {"bonus2Star", bind(bonus2Star)},
        {"bonus3Star", bind(bonus3Star)},
        {"package1Amount", bind(package1Amount)},
        {"package2Amount", bind(package2Amount)},
        {"beginFiveMovesLevel", bind(beginFiveMovesLevel)},
        {"beginRainbowLevel", bind(beginRainbowLevel)},
        {"beginBombBreakerLevel", bind(beginBombBreakerLevel)},
        {"beginFiveMovesCost1", bind(beginFiveMovesCost1)},
        {"beginFiveMovesCost2", bind(beginFiveMovesCost2)},
        {"beginRainbowCost1", bind(beginRainbowCost1)},
        {"beginRainbowCost2", bind(beginRainbowCost2)},
        {"beginBombBreakerCost1", bind(beginBombBreakerCost1)},
        {"beginBombBreakerCost2", bind(beginBombBreakerCost2)},
        {"keepPlayingCost", bind(keepPlayingCost)},
        {"skipLevelCost", bind(skipLevelCost)},
        {"singleBreakerCost1", bind(singleBreakerCost1)},
        {"singleBreakerCost2", bind(singleBreakerCost2)},
        {"rowBreakerCost1", bind(rowBreakerCost1)},
        {"rowBreakerCost2", bind(rowBreakerCost2)},
        {"columnBreakerCost1", bind(columnBreakerCost1)},
        {"columnBreakerCost2", bind(columnBreakerCost2)},
        {"rainbowBreakerCost1", bind(rainbowBreakerCost1)},
        {"rainbowBreakerCost2", bind(rainbowBreakerCost2)},
        {"ovenBreakerCost1", bind(ovenBreakerCost1)},
        {"ovenBreakerCost2", bind(ovenBreakerCost2)},
        {"plusMoves", bind(plusMoves)},
        {"showHint", bind(showHint)},
        {"watchVideoCoin", bind(watchVideoCoin)},
        {"autoPopup", bind(autoPopup)},
        {"beginFiveMoves", bind(beginFiveMoves)},
        {"beginRainbow", bind(beginRainbow)},
        {"beginBombBreaker", bind(beginBombBreaker)},
        {"touchIsSwallowed", bind(touchIsSwallowed)},
        {"maxLevel", bind(maxLevel)},
        {"checkSwap", bind(checkSwap)},
        {"FBLeaderboard", bind(FBLeaderboard)},
        {"FBLoginCoin", bind(FBLoginCoin)},
        {"encouragingPopup", bind(encouragingPopup)},
        {"life", bind(life)},
        {"timer", bind(timer)},
        {"exitDateTime", bind(exitDateTime)},
        {"maxLife", bind(maxLife)},
        {"lifeRecoveryHour", bind(lifeRecoveryHour)},
        {"lifeRecoveryMinute", bind(lifeRecoveryMinute)},
        {"lifeRecoverySecond", bind(lifeRecoverySecond)},
        {"recoveryCostPerLife", bind(recoveryCostPerLife)},
    };
    // Walks the given fields, not the table, so a setting that is absent keeps its value. An
    // unknown name or a wrong type is logged and the rest are still read.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        auto reader = table.find(it.key());
        if (reader == table.end())
            engine::Log::Info("Configure: unknown field \"", it.key(), "\"");
        else if (!reader->second(it.value()))
            engine::Log::Info("Configure: field \"", it.key(), "\" has the wrong type: ", it.value().dump());
    }
}

void Configure::Awake() {
    if (!instance) {
        instance = this;
        engine::KeepAcrossScenes(entity());
    } else if (instance.get() != this) {
        engine::Destroy(entity());  // a later scene's copy: the first one's values stand
    }
}

void Configure::OnDestroy() {
    // A destroyed copy from a later scene also gets here; the test keeps it from clearing the
    // first object's handle.
    if (instance.get() == this) instance.reset();
}

// ---- the life state ---------------------------------------------------------------------------

float Configure::OneLifeRecoveryTime() const {
    // In seconds, the unit the timer is compared in: 0 hours, 30 minutes and 15 seconds give 1815.
    return static_cast<float>(lifeRecoveryHour) * 3600.0f + static_cast<float>(lifeRecoveryMinute) * 60.0f +
           static_cast<float>(lifeRecoverySecond);
}

namespace {
namespace Preferences = engine::Preferences;

// A stored value that exists but cannot be read as its type (the store keeps each value's type).
bool WrongType(const std::string& key, bool readable) {
    // A missing key is the normal first start and is not logged. Only a key that exists but gave
    // the caller no readable value counts as wrong.
    if (!Preferences::HasKey(key) || readable) return false;
    engine::Log::Info("Configure: the stored \"", key, "\" is not of its type; using the default");
    return true;
}
}  // namespace

// The three values are judged one by one, so a bad timer does not cost the player the stored
// lives. maxLife and the recovery time must be set before this runs, as they are the limits used.
void Configure::LoadLifeInfo() {
    const float recovery = OneLifeRecoveryTime();
    // life
    const int kMissing = -2147483647 - 1;
    // The lowest int serves as the mark for "nothing read", since 0 is a real number of lives. It
    // comes back for a missing key and for a value of another type, and both lead to full lives.
    int storedLife = Preferences::GetInt(stringLife, kMissing);
    if (storedLife == kMissing) {
        // Called only for its log line; the result makes no difference here.
        WrongType(stringLife, false);
        life = maxLife;
    } else if (storedLife < 0 || storedLife > maxLife) {
        engine::Log::Info("Configure: the stored \"", stringLife, "\" (", storedLife, ") is outside 0..", maxLife,
                          "; keeping it inside");
        // With a maxLife of 5, a stored 9 becomes 5 and a stored -2 becomes 0.
        life = storedLife < 0 ? 0 : maxLife;
    } else {
        life = storedLife;
    }
    // timer
    float storedTimer = Preferences::GetFloat(stringTimer, -1.0f);
    // Any comparison with a not-a-number value is false, so such a timer fails here. With a
    // recovery time of 1800, a stored 1800 is kept and 1801 starts again from 0.
    const bool timerOk = Preferences::HasKey(stringTimer) && storedTimer >= 0;
    if (WrongType(stringTimer, storedTimer != -1.0f)) {
        timer = 0;
    } else if (!Preferences::HasKey(stringTimer)) {
        timer = 0;
    } else if (!timerOk || !(storedTimer <= recovery)) {
        // Negative, not a number, or longer than one life takes: the countdown starts afresh.
        engine::Log::Info("Configure: the stored \"", stringTimer, "\" (", storedTimer, ") is outside 0..", recovery,
                          "; the countdown starts afresh");
        timer = 0;
    } else {
        timer = storedTimer;
    }
    // exitDateTime
    std::string storedTime = Preferences::GetString(exit_date_time, DateText::Zero());
    // Reads the text a second time with a default that is no date. If that default comes back, the
    // key held no readable text; the first read cannot tell, because the zero date may really have
    // been stored.
    if (WrongType(exit_date_time, Preferences::GetString(exit_date_time, "\x01") != "\x01")) {
        exitDateTime = DateText::Zero();
    } else if (!DateText::Parse(storedTime)) {
        // No time is credited for a moment that cannot be read (the catch-up starts from now).
        engine::Log::Info("Configure: the stored \"", exit_date_time, "\" (\"", storedTime,
                          "\") is not a date and time; no time away is counted");
        exitDateTime = DateText::Zero();
    } else {
        exitDateTime = storedTime;
    }
    // From here on SaveLifeInfo may write. Before this, it would replace the player's stored lives
    // with the values the object was set up with.
    lifeStateKnown = true;
}

void Configure::SaveLifeInfo() {
    if (!lifeStateKnown) return;
    const engine::DateTime now = TrustedClock::Now();
    engine::DateTime stamp = now;
    // The zero date means that no moment is known, so it is not used as a reference.
    const auto reference = exitDateTime == DateText::Zero() ? std::nullopt : DateText::Parse(exitDateTime);
    // Away from the map the countdown stands still from the moment in exitDateTime (the level's
    // start), so that is the moment it is measured from; never one after now, which would keep
    // lives locked for as long as the clock had been ahead.
    if (reference && !Life::Running() && *reference <= now) stamp = *reference;
    // Timer, lives and stamp describe one moment together, since the time away is counted from the
    // stamp; they are set side by side and then saved at once.
    Preferences::SetFloat(stringTimer, timer);
    Preferences::SetInt(stringLife, life);
    Preferences::SetString(exit_date_time, DateText::Format(stamp));
    Preferences::Save();
}

void Configure::OnApplicationPause(bool pauseStatus) {
    // A second copy may still be waiting for its destruction; it must not save or load in place of
    // the shared instance.
    if (instance.get() != this) return;
    if (pauseStatus) {
        SaveLifeInfo();
        return;
    }
    // Back from the background: the map catches up the time away from the stored state.
    if (Life* display = Life::Running()) {
        LoadLifeInfo();
        display->runTimer = false;
    }
}

void Configure::OnApplicationQuit() {
    // Covers an end without a pause before it. Like the pause, it writes only for the shared
    // instance.
    if (instance.get() == this) SaveLifeInfo();
}
