#pragma once
// The map's settings dialog: the music and sound switches, and the privacy and help pages when
// the host application offers them.
#include <string>

#include "engine/Engine.h"

class UIPopUpSetting : public engine::Component {
public:
    engine::Handle<engine::Entity> privacy, help;  // children "Privacy" and "Help"

    void OpenPrivacy();
    void OpenHelp();
    void Start() override;
    bool InvokeAction(const std::string& action) override;
};
