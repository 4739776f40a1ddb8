/*
 * Answers each tuning query from whichever Configure is alive at that moment; nothing is cached,
 * so a replaced Configure counts from the next call.
 */
#include "match3/BoardTuning.h"

#include "progress/Configure.h"

namespace {
const Configure* Settings() { return Configure::instance.get(); }
}  // namespace

float TuningDestroyTime() { return Settings() ? Settings()->destroyTime : 0.2f; }
float TuningDropTime() { return Settings() ? Settings()->dropTime : 0.1f; }
int TuningScoreItem() { return Settings() ? Settings()->scoreItem : 10; }
int TuningFinishedScoreItem() { return Settings() ? Settings()->finishedScoreItem : 50; }
