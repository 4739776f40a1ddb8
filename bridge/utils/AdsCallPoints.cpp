/*
 * Keeps the single pointer through which ad calls reach the installed sink, with a do-nothing sink
 * as fallback.
 */
#include "bridge/utils/AdsCallPoints.h"

namespace Korvane::Utils {
namespace {
AdsSink g_silent;
AdsSink* g_sink = &g_silent;
}  // namespace

AdsSink& AdsCallPoints::Sink() { return *g_sink; }
void AdsCallPoints::Install(AdsSink* sink) { g_sink = sink ? sink : &g_silent; }
bool AdsCallPoints::HasInstalled() { return g_sink != &g_silent; }

}  // namespace Korvane::Utils
