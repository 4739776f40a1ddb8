#pragma once
// The component on every tutorial overlay: its buttons and its full-screen mask call the handlers
// below (through PointerTrigger bindings), and its pointer bobs towards what it shows.
//
//   "components": [ { "type": "HelpPopup", "fields": { "arrow": "Pointer/Hand", "follows": "swap" } } ]
//
// `arrow` names the pointer's image by its path under the overlay; `follows` and `keepClear` say
// how it is placed on the screen in play (meta/LessonPlacement.h).
#include <string>

#include "engine/Engine.h"

class HelpPopup : public engine::Component {
public:
    engine::Handle<engine::UIImage> arrow;  // the pointing arrow, if the overlay has one

    void Deserialize(const engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    bool InvokeAction(const std::string& action) override;

    void NextButtonDown();
    void NextButtonUp();
    void SkipButtonDown();
    void SkipButtonUp();
    void MaskDown();
    void MaskUp();

private:
    std::string arrowPath_, follows_, keepClear_;
};
