#pragma once
// The lives display of the map (the object "LifeBar"): the life count, the countdown to the next
// life, and the catch-up of the time spent away from the map or away from the game. The state
// itself (life, timer, exitDateTime) lives in Configure; the countdown runs only while this exists.
#include <string>

#include "engine/Engine.h"

class Configure;

// The countdown to the next life as the game shows it: "mm:ss", or "hh:mm:ss" when a life takes an
// hour or more to come back.
std::string LifeCountdownText(const Configure& c);

class Life : public engine::Component {
public:
    float oneLifeRecoveryTime = 0;  // seconds, from Configure when the display starts
    bool runTimer = false;
    engine::Handle<engine::UIText> lifeText;   // scene data: a child path ("Heart/Count")
    engine::Handle<engine::UIText> timerText;  // scene data: a child name ("Timer")

    // The display of the map when it is up ("LifeBar" with a started Life), else null.
    static Life* Running();

    void AddLife(int count);
    void ReduceLife(int count);
    bool CheckRecoveryTime();
    void CalculateTimer(float duration);

    void Deserialize(const engine::Json& fields) override;
    void Start() override;
    void Update() override;
    bool NeedsEveryFrame() const override { return false; }  // the countdown reads the frame's time
    // The countdown adds up frame times: it sees every frame until every life is back.
    bool NeedsFrameAt(const engine::FrameAhead& frame) const override;

private:
    std::string lifeTextName_ = "Heart/Count", timerTextName_ = "Timer";
    bool started_ = false;
    bool clockBehindLogged_ = false;
    void ShowLives();
};
