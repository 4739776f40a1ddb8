/*
 * Holds the sink that receives the game's platform calls, beginning with a default that leaves
 * without asking.
 */
#include "bridge/utils/SdkCallPoints.h"

#include "engine/Input.h"
#include "engine/Log.h"

namespace Korvane::Utils {

void SdkSink::Exit(std::function<void()> onConfirm, std::function<void()> /*onCancel*/) {
    engine::Log::Info("exit asked; no confirmation dialog on this platform, leaving");
    if (onConfirm) onConfirm();
    else engine::Input::Queue({engine::InputEvent::Type::Quit, 0, 0});
}

namespace {
SdkSink g_default;
SdkSink* g_sink = &g_default;
}  // namespace

SdkSink& SdkCallPoints::Sink() { return *g_sink; }
// Null selects the default, so Sink() has an object to return at all times.
void SdkCallPoints::Install(SdkSink* sink) { g_sink = sink ? sink : &g_default; }

}  // namespace Korvane::Utils
