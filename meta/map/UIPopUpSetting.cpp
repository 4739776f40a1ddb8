/*
 * Shows the privacy and help entries according to what the host application reports, and passes
 * presses on them to the host.
 */
#include "meta/map/UIPopUpSetting.h"

#include "bridge/utils/SdkCallPoints.h"

using namespace engine;
using Korvane::Utils::SdkCallPoints::Sink;

// Only the exact answer "true" shows an entry; the empty default hides it.
void UIPopUpSetting::Start() {
    privacy = entity()->FindChild("Privacy");
    help = entity()->FindChild("Help");
    if (Entity* p = privacy.get()) p->SetActive(Sink().GetAppInfo("privacy", "") == "true");
    if (Entity* h = help.get()) h->SetActive(Sink().GetAppInfo("help", "") == "true");
}

void UIPopUpSetting::OpenPrivacy() { Sink().OpenPrivacy(); }
void UIPopUpSetting::OpenHelp() { Sink().OpenHelp(); }

bool UIPopUpSetting::InvokeAction(const std::string& action) {
    if (action == "OpenPrivacy") OpenPrivacy();
    else if (action == "OpenHelp") OpenHelp();
    else return false;
    return true;
}
