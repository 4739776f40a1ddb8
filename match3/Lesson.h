#pragma once
// The board's lesson hook: what a lesson given on the board (the tutorial, meta/Help.h) allows and
// what the board tells it. The board asks the running lesson for its next step where it would
// otherwise start its idle hint, tells it when a swap, a swap back or a booster begins, and accepts
// only the swap the lesson's current step shows (Item::CheckHelpSwapable). The board knows no more
// of the tutorial than this.
#include "engine/Engine.h"

class Lesson : public engine::Component {
public:
    // The lesson of this scene, given or not (the booster bar makes room for its overlay).
    static Lesson* OfScene() { return scene_.get(); }
    // The lesson of this scene while it is being given; null otherwise.
    static Lesson* Running() {
        Lesson* lesson = scene_.get();
        return lesson && lesson->IsRunning() ? lesson : nullptr;
    }

    // What it allows: the step shown last (the level's swap table says which swap that step teaches).
    virtual int Step() const = 0;
    // What it is told: the board would start its idle hint now (the lesson shows its next step instead).
    virtual void Show() = 0;
    // A swap or a booster has begun.
    virtual void Hide() = 0;
    // A swap made nothing and swung back.
    virtual void HideOnSwapBack() = 0;
    // The button of the booster this level introduces was pressed.
    virtual void OnBoosterButton() = 0;

protected:
    virtual bool IsRunning() const = 0;
    // The tutorial names the scene's lesson when it wakes (and null when it goes).
    static void SetOfScene(Lesson* lesson) { scene_ = lesson; }

private:
    // The scene's shared tutorial, as the board sees it.
    static inline engine::Handle<Lesson> scene_;
};
