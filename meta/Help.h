#pragma once
// The tutorial: overlay pictures shown one step after another on the early levels (pointing at
// the pieces to swap, at a booster, at a button), and on the map a pointer at the pre-level
// booster a level makes available. One Help per scene; its overlays are its children.
//
// On the board it is the board's lesson (match3/Lesson.h): the board asks it for its next step
// where it would otherwise start the idle hint, lets it step aside when a swap or a booster begins,
// and accepts only the swap the current step shows (Item::CheckHelpSwapable).
#include <string>

#include "engine/Engine.h"
#include "match3/Lesson.h"

class Help : public Lesson {
public:
    static engine::Handle<Help> instance;

    // What brings a step on: the board (after the target dialog and after each round of matches),
    // the overlay's next button, the button of the booster the level introduces, or the map's
    // level start dialog.
    enum class Trigger { SHOW, NEXT_BUTTON, BOOSTER_BUTTON, SHOW_ON_MAP };

    int step = 0;                                // the last step shown on this level
    engine::Handle<engine::Entity> current;  // the overlay shown last
    bool help = false;                           // scene value: a tutorial is running
    bool onMap = false;                          // scene value: this Help belongs to the map

    // The running tutorial of this scene: the shared Help while it is active and has help to give.
    static Help* Running();
    // The level in play (0 without a level loader).
    static int Level();
    // Whether the level has steps shown during play (a play-scene Help with nothing to show ends
    // itself when it starts, so the board's idle hint runs as usual).
    static bool HasStepsInPlay(int level);

    void Show() override;
    void ShowOnMap();
    // A swap or a booster has begun: the overlay steps aside, and on some levels that ends it.
    void Hide() override;
    void HideOnSwapBack() override;
    // Ends the tutorial and starts the board's hint timer.
    void SelfDisactive();
    // The booster bar's button of the booster this level introduces was pressed.
    void OnBoosterButton() override;
    int Step() const override { return step; }
    // Shows the overlay that `trigger` brings at this level and step, if the tutorial has one:
    // a child of this object at scale 1, named as the step, becoming `current`. True when the
    // tutorial had such a step.
    bool Advance(Trigger trigger);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Deserialize(const engine::Json& fields) override;

protected:
    bool IsRunning() const override;

private:
    // help off and the object (with every overlay under it) deactivated.
    void SwitchOff();
};
