#pragma once
// A scripted walk through dialogs for looking at them without playing to them: at given seconds
// it opens a dialog through a PopupOpener of the scene, presses a button of an open dialog, or
// closes one. The "DialogPreview" scene uses it for screenshots.
//
//   "components": [ { "type": "DialogPreview", "fields": { "videoLoaded": true, "steps": [
//       { "at": 0.3, "open": "Openers/Daily" },
//       { "at": 1.5, "press": "DailyRewardsPopup(Clone)/Cards/3" },
//       { "at": 3.5, "close": "DailyRewardsPopup(Clone)" } ] } } ]
//
// With `videoLoaded` a stand-in rewarded video is "loaded" so the shop shows its video button.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

void RegisterDialogPreview();

class DialogPreview : public engine::Component {
public:
    struct Step {
        float at = 0;
        std::string open, press, close;
    };
    std::vector<Step> steps;
    bool videoLoaded = false;

    void Deserialize(const engine::Json& fields) override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Run();
    bool installedSink_ = false;
};
