/*
 * Offers the message to the platform's toast first and logs it when that declines.
 */
#include "bridge/utils/Toast.h"

#include "bridge/KorvaneClientFactory.h"
#include "engine/Log.h"

namespace Korvane::Utils::Toast {

void ShowMessage(const std::string& msg) {
    if (!KorvaneClientFactory::Provider().ShowSystemToast(msg)) engine::Log::Info("toast: ", msg);
}

}  // namespace Korvane::Utils::Toast
