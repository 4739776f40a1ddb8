#include "app/DialogPreview.h"

#include "bridge/utils/AdsCallPoints.h"
#include "ui/Popup.h"

using namespace engine;

namespace {
// A video that is always there and always watched: for looking at the shop only.
class PreviewVideo : public Korvane::Utils::AdsSink {
public:
    bool IsRewardVideoLoaded() const override { return true; }
    // The reward callback runs inside this call, before it returns, and the fail callback is left
    // unused.
    void ShowRewardVideo(RewardCallback onReward, FailCallback) override { onReward(0); }
};
PreviewVideo g_previewVideo;

}  // namespace

void RegisterDialogPreview() { ComponentRegistry::Register<DialogPreview>("DialogPreview"); }

void DialogPreview::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    videoLoaded = f.value("videoLoaded", videoLoaded);
    if (auto it = f.find("steps"); it != f.end() && it->is_array())
        for (const Json& s : *it) {
            if (!s.is_object()) continue;
            Step step;
            if (auto at = s.find("at"); at != s.end() && at->is_number()) step.at = at->get<float>();
            step.open = s.value("open", std::string());
            step.press = s.value("press", std::string());
            step.close = s.value("close", std::string());
            steps.push_back(step);
        }
}

void DialogPreview::Start() {
    if (videoLoaded) {
        Korvane::Utils::AdsCallPoints::Install(&g_previewVideo);
        installedSink_ = true;
    }
    StartRoutine(Run());
}

void DialogPreview::OnDestroy() {
    // Guarded by the flag, so a preview that installed no sink does not clear one set by other
    // code.
    if (installedSink_) Korvane::Utils::AdsCallPoints::Install(nullptr);
}

Routine DialogPreview::Run() {
    float clock = 0;
    for (const Step& step : steps) {
        // Step times count from the start of the routine, so only the difference is waited: steps
        // at 0.3 and 1.5 wait 0.3 and then 1.2 seconds. A step timed before the clock runs at
        // once, and the max keeps the clock from going back.
        if (step.at > clock) co_await Wait{step.at - clock};
        clock = std::max(clock, step.at);
        if (!step.open.empty()) {
            Entity* o = FindPath(step.open);
            PopupOpener* opener = o ? o->GetComponent<PopupOpener>() : nullptr;
            if (opener) opener->OpenPopup();
            else Log::Info("dialog preview: no opener \"", step.open, "\"");
        }
        if (!step.press.empty()) {
            Entity* o = FindPath(step.press);
            UIButton* button = o ? o->GetComponent<UIButton>() : nullptr;
            if (button) button->Click();
            else Log::Info("dialog preview: no button \"", step.press, "\"");
        }
        if (!step.close.empty())
            if (Entity* o = Find(step.close))
                if (auto* popup = o->GetComponent<Popup>()) popup->Close();
    }
}
