#pragma once
// Tweens: animations of an object's transform (or of a plain value) over game time.
//
//   Tweens::MoveTo(piece, target, 0.2f).SetEase(Ease::OutBack).SetName("drop").OnComplete(callback);
//
// The tween reads its starting value when its delay has passed. The start callback runs then, in
// the tween phase of a frame, never inside the call that created the tween. The completion
// callback runs once when a non-looping tween ends. A tween whose object is destroyed, or that is
// stopped by name, ends without its completion callback. Callbacks must capture weak handles only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};
float Evaluate(Ease ease, float t);
// "linear", "easeOutBack", "easeInOutQuad", ...; Linear for an unknown name.
Ease EaseFromName(const std::string& name);

enum class LoopType { None, Restart, PingPong };

class Tween {
public:
    // Written out rather than defaulted: every field has its starting value below, and a tween
    // made or recycled as `Tween{}` is then not zero-filled first (a move recycles dozens).
    Tween() {}
    enum class Kind { Move, MoveLocal, MovePath, MovePathLocal, MoveBy, Scale, Rotate, ShakeRotation, PunchScale, Value };

    Tween& SetDelay(float seconds) { delay_ = seconds; quietDt_ = 0; return *this; }
    Tween& SetEase(Ease ease) { ease_ = ease; return *this; }
    // count < 0 loops for ever; count is the number of plays in all.
    Tween& SetLoops(LoopType type, int count = -1) { loop_ = type; loops_ = count; return *this; }
    Tween& SetName(std::string_view name) { name_.assign(name); return *this; }
    Tween& OnStart(Callback<void()> f) { onStart_ = std::move(f); return *this; }
    Tween& OnComplete(Callback<void()> f) { onComplete_ = std::move(f); return *this; }
    Tween& OnUpdate(Callback<void(float)> f) { onUpdate_ = std::move(f); return *this; }

    const std::string& name() const { return name_; }
    Entity* target() const { return target_.get(); }
    bool finished() const { return finished_; }

private:
    friend struct TweenRunner;
    friend struct TweenFactory;
    friend struct TweenOps;
    // Back to a fresh tween for reuse; the name's and the path's storage stay for the next one.
    void Recycle();
    // Recycle sets each of these back by name: a field added here is added there too.
    Kind kind_ = Kind::Move;
    Handle<Entity> target_;
    bool hasTarget_ = true;
    Vector3 from_{}, to_{};
    std::vector<Vector3> path_;
    float duration_ = 0, delay_ = 0, elapsed_ = 0;
    Ease ease_ = Ease::Linear;
    LoopType loop_ = LoopType::None;
    int loops_ = 1, played_ = 0;
    std::string name_;
    Callback<void()> onStart_, onComplete_;
    Callback<void(float)> onUpdate_;
    bool started_ = false, finished_ = false;
    float fromValue_ = 0, toValue_ = 0;
    // How many frames of quietDt_ from its clock now would only move it on (neither start, end nor
    // loop it), counted once and counted down as its clock moves by such frames; 0 is not counted.
    // `quietCapped_`: the count stopped at the most it was asked for, and there may be more.
    float quietDt_ = 0;
    size_t quietLeft_ = 0;
    bool quietCapped_ = false;
};

namespace Tweens {
Tween& MoveTo(Entity* target, Vector3 world, float duration);
Tween& MoveLocalTo(Entity* target, Vector3 local, float duration);
// Moves through the points in order, at constant speed along the polyline.
Tween& MovePath(Entity* target, std::vector<Vector3> worldPoints, float duration);
Tween& MovePathLocal(Entity* target, std::vector<Vector3> localPoints, float duration);
Tween& MoveBy(Entity* target, Vector3 offset, float duration);
Tween& ScaleTo(Entity* target, Vector3 scale, float duration);
Tween& RotateTo(Entity* target, float degrees, float duration);
// Shakes the z rotation by up to `strength` degrees, fading out, and returns to the start angle.
Tween& ShakeRotation(Entity* target, float strength, float duration);
// Pushes the scale by `amount` and springs back to the start scale.
Tween& PunchScale(Entity* target, Vector3 amount, float duration);
// Animates a number; the tween belongs to `owner` and ends with it (owner may be null).
Tween& Value(Entity* owner, float from, float to, float duration, Callback<void(float)> onUpdate);

void Stop(Entity* target, const std::string& name = "");  // "" stops every tween of the object
bool IsRunning(Entity* target, const std::string& name = "");
void Update(float dt);   // main loop only
size_t Count();
// Time until the earliest running tween starts or ends; +inf if none. In between, a tween only
// changes looks, so a headless run may jump over it (its updates then see the jump).
double NextEventIn();
// For a headless run passing over quiet frames: how many frames of dt in a row, up to `most`,
// would only move the tweens on (none starts, ends or loops in them). PassFrames moves every
// tween's clock on by that many frames or fewer, each as its frame would, without showing them;
// ShowPassedFrames then puts every object where the last frame passed would have left it, before
// the next frame runs.
size_t QuietFrames(float dt, size_t most);
void PassFrames(float dt, size_t frames);
void ShowPassedFrames();
// Whether a tween has started and not yet ended: it may change the picture in any frame.
bool AnyPlaying();
void Clear();
}  // namespace Tweens

}  // namespace engine
