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

int Add(int amount) {
    GameData* data = GameData::instance.get();
    if (!data) {
        engine::Log::Info("coins: no progress data, ", amount, " coins not booked");
        return 0;
    }
    const long long next = std::clamp(static_cast<long long>(data->GetPlayerCoin()) + amount, 0LL,
                                      static_cast<long long>(INT_MAX));
    data->SavePlayerCoin(static_cast<int>(next));
    return data->GetPlayerCoin();
}

void RefreshMapLabel() { engine::InvokeBoundAction(nullptr, "MapScene", "UpdateCoinAmountLabel"); }

}  // namespace Coins
