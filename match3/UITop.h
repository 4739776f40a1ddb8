#pragma once
// The play scene's top bar: level number, the animated score counter, the star progress bar with
// the level's cake growing at each star band, and the moves left.
#include <string>

#include "engine/Engine.h"

class UITop : public engine::Component {
public:
    engine::Handle<engine::UIText> levelText;
    engine::Handle<engine::UIText> scoreText;
    engine::Handle<engine::UIText> movesText;
    engine::Handle<engine::UIImage> progess;
    engine::Handle<engine::UIImage> cake;
    engine::Handle<engine::UIImage> progressStar1;
    engine::Handle<engine::UIImage> progressStar2;
    engine::Handle<engine::UIImage> progressStar3;
    float progress = 0;
    float progress1 = 0.33f;
    float progress2 = 0.66f;
    float progress3 = 1.0f;
    int star1 = 0;
    int star2 = 0;
    int star3 = 0;
    bool greeting1 = false;
    bool greeting2 = false;
    bool greeting3 = false;
    float duration = 0.5f;
    int start = 0;
    int moves = 0;

    void Start() override;
    // Scene data names the child objects that hold the labels and pictures; the defaults below
    // match the play scene.
    void Deserialize(const engine::Json& fields) override;

    void UpdateScoreAmount(int score);
    void UpdateProgressBar(int score);
    void DecreaseMoves(bool effect);
    void Set5Moves();

    // The counter and the bar animate over game time; each is a value animation owned by the bar
    // and named after it, so several counters may run at once and a headless run can jump over
    // them.
    void StartUpdateScore(int target);
    void StartUpdateProgress(float target);
    engine::Routine Star2Gold(engine::Handle<engine::UIImage> star);

    // "Cakes/cake_<n><ending>" for the level's cake.
    static std::string CakePicture(int cakeNumber, const char* ending);

private:
    std::string paths_[8] = {"Level", "Score", "Moves/Count", "ProgressBar/Fill", "Cake", "ProgressBar/Star1",
                             "ProgressBar/Star2", "ProgressBar/Star3"};
    void Resolve();
    void Ring();
    void ReachBand(bool& greeting, const char* ending, engine::Handle<engine::UIImage>& star);
};
