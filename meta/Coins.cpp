/*
 * Reads and changes the coin balance held by the shared GameData, with Add passing every new
 * balance through Plus before saving it.
 */
#include "meta/Coins.h"

#include <algorithm>
#include <climits>

#include "engine/Engine.h"
#include "progress/GameData.h"

namespace Coins {

int Balance() {
    const GameData* data = GameData::instance.get();
    return data ? data->GetPlayerCoin() : 0;
}

int Plus(int balance, int amount) {
    // Added as long long, since INT_MAX + 1 would overflow an int; here it stays INT_MAX, and 5 +
    // -8 gives 0.
    return static_cast<int>(std::clamp(static_cast<long long>(balance) + amount, 0LL, static_cast<long long>(INT_MAX)));
}

int Add(int amount) {
    GameData* data = GameData::instance.get();
    if (!data) {
        engine::Log::Info("coins: no progress data, ", amount, " coins not booked");
        return 0;
    }
    data->SavePlayerCoin(Plus(data->GetPlayerCoin(), amount));
    return data->GetPlayerCoin();
}

void RefreshMapLabel() { engine::InvokeBoundAction(nullptr, "MapScene", "UpdateCoinAmountLabel"); }

}  // namespace Coins
