#pragma once
// Where the game's scenes call the platform: the exit confirmation, the host application's flags
// and pages, and the moment the first scene is up (when the native splash picture may go). Until
// the SDK controller exists these calls go to a desktop default; the controller (or a test)
// installs its own sink.
#include <functional>
#include <string>

namespace Korvane::Utils {

class SdkSink {
public:
    virtual ~SdkSink() = default;
    // Asks the player whether to leave. `onConfirm` runs when they do (empty: the game quits),
    // `onCancel` when they stay. The default has no dialog: it confirms at once.
    virtual void Exit(std::function<void()> onConfirm, std::function<void()> onCancel);
    // A flag or value of the host application ("privacy", "help" ...); `defVal` when unknown.
    virtual std::string GetAppInfo(const std::string& key, const std::string& defVal) {
        (void)key;
        return defVal;
    }
    virtual void OpenPrivacy() {}
    virtual void OpenHelp() {}
    // The splash scene is up: the native splash picture may be hidden now.
    virtual void SplashSceneShown() {}
};

namespace SdkCallPoints {
// The sink in use; never null (the desktop default when none is installed).
SdkSink& Sink();
// Installs `sink` (not owned; it must outlive its use) or, with nullptr, the default again.
void Install(SdkSink* sink);
}  // namespace SdkCallPoints

}  // namespace Korvane::Utils
