#pragma once
// How the desktop clients behave: set from the command line before the first scene, read by the
// clients whenever they act.
#include <string>

namespace Korvane::Desktop {

struct DesktopSettings {
    bool adsOff = false;         // no ad clients at all: every ad query answers false
    bool adsFailToLoad = false;  // every ad load fails, as on a broken network
    bool fill = true;            // the simulated network has ads to serve ("no fill" when false)
    std::string remoteConfigFile;  // remote configuration; empty: "remote_config.json" in the data folder
};

DesktopSettings& Settings();

}  // namespace Korvane::Desktop
