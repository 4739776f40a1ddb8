#pragma once
// The game's native methods behind its Java listener objects, and the table that leads an ad
// listener's callbacks to its client. Callbacks arrive on the library's own thread; they are handed
// to the main thread there, and only then reach the game.
#include <jni.h>

#include <cstdint>
#include <memory>

#include "bridge/common/ClientEvents.h"

namespace Korvane::Android {

// Registers the native methods of com.bakeshop.bridge.ExitListener and .AdListener.
bool RegisterNatives(JNIEnv* env);

// Ad clients register their events under a number their Java listener carries (main thread).
int64_t RegisterAdPeer(std::weak_ptr<Common::AdEvents> events, const void* sender, bool rewarded);
void ForgetAdPeer(int64_t peer);

}  // namespace Korvane::Android
