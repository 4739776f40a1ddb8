#pragma once
// The tuning values the board's animations and score read from the scene's Configure; the
// fallbacks apply only when a scene has no Configure at all.
float TuningDestroyTime();
float TuningDropTime();
int TuningScoreItem();
int TuningFinishedScoreItem();
