/*
 * Gives the back key a fixed order of uses: an open dialog takes it first, then a reminder toast
 * appears, then the exit is requested through the controller or, without one, from the SDK
 * directly.
 */
#include "bridge/utils/AndroidBackButtonHandler.h"

#include "bridge/api/SdkProxy.h"
#include "bridge/utils/SdkProxyController.h"
#include "bridge/utils/Toast.h"
#include "engine/Localization.h"

using namespace engine;

namespace Korvane::Utils {

double LocalMillisecondsNow() {
    const DateTime epoch = DateTime::FromParts(1970, 1, 1);
    return static_cast<double>(DateTime::Now().ticks - epoch.ticks) / (DateTime::TicksPerSecond / 1000);
}

std::function<bool()> AndroidBackButtonHandler::dialogTakesBackKey;

void AndroidBackButtonHandler::Update() {
    if (!Input::GetBackKeyDown()) return;
    if (dialogTakesBackKey && dialogTakesBackKey()) return;
    const double now = LocalMillisecondsNow();
    // A reminder at 10000 ms followed by a press at 12999 asks to exit; a press at 13000 shows the
    // reminder again.
    if (now - lastTime < kSecondPressMs) {
        if (SdkProxyController* c = SdkProxyController::Instance.get()) c->Exit(nullptr, nullptr);
        else Api::SdkProxy::Instance().Exit();
        return;
    }
    Toast::ShowMessage(Tr("再按一次退出"));
    lastTime = now;
}

}  // namespace Korvane::Utils
