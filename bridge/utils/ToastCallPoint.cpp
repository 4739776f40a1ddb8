/*
 * Keeps one replaceable function for short messages, with the log as fallback.
 */
#include "bridge/utils/ToastCallPoint.h"

#include "engine/Log.h"

namespace Korvane::Utils::ToastCallPoint {
namespace {
Sink& Installed() {
    // Built on first use, so even calls during static initialisation find it.
    static Sink sink;
    return sink;
}
}  // namespace

void Show(const std::string& text) {
    if (Installed()) Installed()(text);
    else engine::Log::Info("toast: " + text);
}

void Install(Sink sink) { Installed() = std::move(sink); }

}  // namespace Korvane::Utils::ToastCallPoint
