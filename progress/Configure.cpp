#include "progress/Configure.h"

#include <functional>
#include <map>

#include "engine/Log.h"

engine::Handle<Configure> Configure::instance;

namespace {
using engine::Json;

bool Read(const Json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
}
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
    auto bind = [](auto& field) -> Reader { return [&field](const Json& v) { return Read(v, field); }; };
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
        engine::DontDestroyOnLoad(gameObject());
    } else if (instance.get() != this) {
        engine::Destroy(gameObject());  // a later scene's copy: the first one's values stand
    }
}

void Configure::OnDestroy() {
    if (instance.get() == this) instance.reset();
}
