#pragma once
// What a desktop player meets behind the bridge: application facts from the build, the remote
// configuration from a file, the game's own exit dialog, on-screen toasts, local pages opened in
// the system's browser, and the simulated ad network's house ads.
#include <memory>
#include <string>

#include "bridge/KorvaneClientFactory.h"

namespace Korvane::Desktop {

std::shared_ptr<ClientProvider> MakeDesktopProvider();

// Largest remote configuration the desktop reads; a larger file is refused unread.
constexpr size_t kMaxRemoteConfigBytes = 64 * 1024;
// The remote configuration text: the file named by the settings, else "remote_config.json" in the
// data folder, else "" (the defaults). A file that cannot be read or is too large: one log line, "".
std::string ReadRemoteConfig();
// The file:// address of a page shipped with the game ("Pages/terms"), or "" when it is missing.
std::string LocalPageUrl(const std::string& page);

}  // namespace Korvane::Desktop
