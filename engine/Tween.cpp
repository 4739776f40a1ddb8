#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <unordered_map>

namespace engine {

float Evaluate(Ease ease, float t) {
    constexpr float pi = std::numbers::pi_v<float>;
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    auto outBounce = [](float x) {
        constexpr float n1 = 7.5625f, d1 = 2.75f;
        if (x < 1 / d1) return n1 * x * x;
        if (x < 2 / d1) { x -= 1.5f / d1; return n1 * x * x + 0.75f; }
        if (x < 2.5f / d1) { x -= 2.25f / d1; return n1 * x * x + 0.9375f; }
        x -= 2.625f / d1;
        return n1 * x * x + 0.984375f;
    };
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InSine: return 1 - std::cos(t * pi / 2);
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InBounce: return 1 - outBounce(1 - t);
        case Ease::OutBounce: return outBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
        case Ease::InElastic:
            if (t == 0 || t == 1) return t;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * pi / 3));
        case Ease::OutElastic:
            if (t == 0 || t == 1) return t;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * pi / 3)) + 1;
        case Ease::InOutElastic: {
            if (t == 0 || t == 1) return t;
            constexpr float c5 = (2 * pi) / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        }
    }
    return t;
}

Ease EaseFromName(const std::string& name) {
    static const std::unordered_map<std::string, Ease> names = {
        {"linear", Ease::Linear},
        {"easeInQuad", Ease::InQuad}, {"easeOutQuad", Ease::OutQuad}, {"easeInOutQuad", Ease::InOutQuad},
        {"easeInCubic", Ease::InCubic}, {"easeOutCubic", Ease::OutCubic}, {"easeInOutCubic", Ease::InOutCubic},
        {"easeInQuart", Ease::InQuart}, {"easeOutQuart", Ease::OutQuart}, {"easeInOutQuart", Ease::InOutQuart},
        {"easeInSine", Ease::InSine}, {"easeOutSine", Ease::OutSine}, {"easeInOutSine", Ease::InOutSine},
        {"easeInExpo", Ease::InExpo}, {"easeOutExpo", Ease::OutExpo}, {"easeInOutExpo", Ease::InOutExpo},
        {"easeInBack", Ease::InBack}, {"easeOutBack", Ease::OutBack}, {"easeInOutBack", Ease::InOutBack},
        {"easeInBounce", Ease::InBounce}, {"easeOutBounce", Ease::OutBounce}, {"easeInOutBounce", Ease::InOutBounce},
        {"easeInElastic", Ease::InElastic}, {"easeOutElastic", Ease::OutElastic},
        {"easeInOutElastic", Ease::InOutElastic},
    };
    auto it = names.find(name);
    return it == names.end() ? Ease::Linear : it->second;
}

void Tween::Recycle() {
    // Field by field, to the starting values the class gives them: assigning a whole fresh tween
    // would build and tear down one more of everything. The callbacks and the target go now, as
    // dropping the tween did.
    kind_ = Kind::Move;
    target_ = {};
    hasTarget_ = true;
    from_ = to_ = {};
    path_.clear();
    duration_ = delay_ = elapsed_ = 0;
    ease_ = Ease::Linear;
    loop_ = LoopType::None;
    loops_ = 1;
    played_ = 0;
    name_.clear();
    onStart_ = nullptr;
    onComplete_ = nullptr;
    onUpdate_ = nullptr;
    started_ = finished_ = false;
    fromValue_ = toValue_ = 0;
    quietDt_ = 0;
    quietLeft_ = 0;
    quietCapped_ = false;
}

// Most tweens are linear: that curve is worked out here, as Evaluate works it out, without the call.
static inline float Eased(Ease ease, float t) { return ease == Ease::Linear ? Clamp01(t) : Evaluate(ease, t); }

struct TweenRunner {
    std::vector<std::unique_ptr<Tween>> running;
    std::vector<std::unique_ptr<Tween>> added;  // created during the tween phase: join after it
    // Ended tweens, reset, waiting to be handed out again: a move makes dozens of tweens.
    std::vector<std::unique_ptr<Tween>> spare;
    bool updating = false;

    static TweenRunner& Get() {
        static TweenRunner r;
        return r;
    }

    static float PathLength(const std::vector<Vector3>& p) {
        float total = 0;
        for (size_t i = 1; i < p.size(); ++i) total += Vector3::Distance(p[i - 1], p[i]);
        return total;
    }
    static Vector3 PointOnPath(const std::vector<Vector3>& p, float s) {
        if (p.empty()) return {};
        float total = PathLength(p), want = s * total;
        for (size_t i = 1; i < p.size(); ++i) {
            float seg = Vector3::Distance(p[i - 1], p[i]);
            if (want <= seg || i + 1 == p.size()) return seg > 0 ? Vector3::Lerp(p[i - 1], p[i], std::min(1.0f, want / seg)) : p[i];
            want -= seg;
        }
        return p.back();
    }

    static void Capture(Tween& t, Entity* o) {
        switch (t.kind_) {
            case Tween::Kind::Move: t.from_ = o->position(); break;
            case Tween::Kind::MoveLocal: t.from_ = o->localPosition; break;
            case Tween::Kind::MovePath: t.path_.insert(t.path_.begin(), o->position()); break;
            case Tween::Kind::MovePathLocal: t.path_.insert(t.path_.begin(), o->localPosition); break;
            case Tween::Kind::MoveBy: t.from_ = o->localPosition; t.to_ = o->localPosition + t.to_; break;
            case Tween::Kind::Scale: case Tween::Kind::PunchScale: t.from_ = o->localScale; break;
            case Tween::Kind::Rotate: case Tween::Kind::ShakeRotation: t.from_ = {o->localRotation, 0, 0}; break;
            case Tween::Kind::Value: break;
        }
    }

    static void Apply(Tween& t, Entity* o, float raw) {
        constexpr float pi = std::numbers::pi_v<float>;
        const float e = Eased(t.ease_, raw);
        switch (t.kind_) {
            case Tween::Kind::Move: o->SetPosition(Vector3::Lerp(t.from_, t.to_, e)); break;
            case Tween::Kind::MoveLocal:
            case Tween::Kind::MoveBy: o->localPosition = Vector3::Lerp(t.from_, t.to_, e); break;
            case Tween::Kind::MovePath: o->SetPosition(PointOnPath(t.path_, e)); break;
            case Tween::Kind::MovePathLocal: o->localPosition = PointOnPath(t.path_, e); break;
            case Tween::Kind::Scale: o->localScale = Vector3::Lerp(t.from_, t.to_, e); break;
            case Tween::Kind::Rotate: o->localRotation = Lerp(t.from_.x, t.to_.x, e); break;
            case Tween::Kind::ShakeRotation: {
                float fade = 1 - raw;
                o->localRotation = t.from_.x + t.to_.x * fade * std::sin(raw * pi * 2 * 6);
                break;
            }
            case Tween::Kind::PunchScale: {
                float spring = std::sin(raw * pi * 3) * (1 - raw);
                o->localScale = t.from_ + t.to_ * spring;
                break;
            }
            case Tween::Kind::Value: break;
        }
    }

    static float Progress(const Tween& t, float elapsed) {
        return t.duration_ > 0 ? std::min(1.0f, elapsed / t.duration_) : 1.0f;
    }

    // Puts a started tween's object where its elapsed time says; its progress through this play.
    static float Show(Tween& t, Entity* o) {
        const float raw = Progress(t, t.elapsed_);
        bool backwards = t.loop_ == LoopType::PingPong && (t.played_ % 2 == 1);
        float shown = backwards ? 1 - raw : raw;
        // A number tween moves nothing: its curve is worked out for the callback alone.
        if (o && t.kind_ != Tween::Kind::Value) Apply(t, o, shown);
        if (t.kind_ == Tween::Kind::Value && t.onUpdate_)
            t.onUpdate_(Lerp(t.fromValue_, t.toValue_, Eased(t.ease_, shown)));
        else if (t.onUpdate_)
            t.onUpdate_(shown);
        return raw;
    }

    // How many frames of dt in a row, up to `most`, would only move the tween on: it neither
    // starts, ends nor loops in them. Its clock adds up frame by frame, as Step adds it; the count
    // is kept and counted down (CountDown) while the clock moves on by those frames.
    static size_t QuietFrames(Tween& t, float dt, size_t most) {
        const bool counted = t.quietDt_ == dt && !(t.quietCapped_ && t.quietLeft_ < most);
        if (t.finished_ || (counted && t.quietLeft_ >= most)) return most;
        if (t.hasTarget_ && !t.target_.get()) return most;  // dropped, unseen
        if (!counted) {
            float elapsed = t.elapsed_;
            size_t frames = 0;
            // The clock against the start or the end: elapsed / duration < 1 exactly when
            // elapsed < duration, for a positive duration.
            // A started tween of no length ends in the next frame it runs (its progress is 1).
            const float limit = t.started_ ? t.duration_ : t.delay_;
            if (!t.started_ || t.duration_ > 0)
                while (frames < most && (elapsed += dt) < limit) ++frames;
            t.quietDt_ = dt;
            t.quietLeft_ = frames;
            t.quietCapped_ = frames == most;
        }
        return std::min(t.quietLeft_, most);
    }
    // The tween's clock moved on by `frames` frames of dt: what is left of its quiet count.
    static void CountDown(Tween& t, float dt, size_t frames) {
        if (t.quietDt_ == dt && t.quietLeft_ >= frames) t.quietLeft_ -= frames;
        else t.quietDt_ = 0;
    }

    // Advances one tween; true when it is over and can be dropped.
    static bool Step(Tween& t, float dt) {
        Entity* o = t.target_.get();
        if (t.hasTarget_ && !o) return true;
        if (t.finished_) return true;
        t.elapsed_ += dt;
        CountDown(t, dt, 1);
        if (!t.started_) {
            if (t.elapsed_ < t.delay_) return false;
            t.started_ = true;
            t.elapsed_ -= t.delay_;
            t.quietDt_ = 0;
            if (o) Capture(t, o);
            if (t.onStart_) {
                // Called in place: the tween is not dropped or moved during its own callback.
                t.onStart_();
                if (t.finished_ || (t.hasTarget_ && !t.target_.get())) return true;
            }
        }
        for (;;) {
            const float raw = Show(t, o);
            if (raw < 1.0f) return false;
            ++t.played_;
            if (t.loop_ != LoopType::None && (t.loops_ < 0 || t.played_ < t.loops_)) {
                t.elapsed_ -= t.duration_;
                t.quietDt_ = 0;
                if (t.duration_ <= 0) return false;  // a zero-length loop would spin; wait a frame
                if (t.elapsed_ < t.duration_) continue;
                t.elapsed_ = std::fmod(t.elapsed_, t.duration_);
                continue;
            }
            t.finished_ = true;
            if (t.onComplete_) {
                auto f = std::move(t.onComplete_);
                f();
            }
            return true;
        }
    }
};

struct TweenFactory {
    static Tween& Make(Entity* target, Tween::Kind kind, Vector3 to, float duration, bool hasTarget = true) {
        auto& r = TweenRunner::Get();
        std::unique_ptr<Tween> t;
        if (!r.spare.empty()) {
            t = std::move(r.spare.back());
            r.spare.pop_back();
        } else {
            t = std::make_unique<Tween>();
        }
        t->kind_ = kind;
        t->target_ = target;
        t->hasTarget_ = hasTarget;
        t->to_ = to;
        t->duration_ = duration;
        Tween& ref = *t;
        (r.updating ? r.added : r.running).push_back(std::move(t));
        return ref;
    }
    static Tween& Path(Entity* target, Tween::Kind kind, std::vector<Vector3> points, float duration) {
        Tween& t = Make(target, kind, points.empty() ? Vector3{} : points.back(), duration);
        // Room for the starting point too, which is put in front when the tween starts.
        t.path_.reserve(points.size() + 1);
        t.path_.assign(points.begin(), points.end());
        return t;
    }
};

struct TweenOps {
static Tween& Value(Entity* owner, float from, float to, float d, Callback<void(float)> onUpdate) {
    Tween& t = TweenFactory::Make(owner, Tween::Kind::Value, {}, d, owner != nullptr);
    t.fromValue_ = from;
    t.toValue_ = to;
    t.onUpdate_ = std::move(onUpdate);
    return t;
}

static void Stop(Entity* target, const std::string& name) {
    auto stop = [&](std::vector<std::unique_ptr<Tween>>& list) {
        for (auto& t : list)
            if (t->target_.get() == target && (name.empty() || t->name_ == name)) {
                t->finished_ = true;
                t->onComplete_ = nullptr;
            }
    };
    stop(TweenRunner::Get().running);
    stop(TweenRunner::Get().added);
}

static bool IsRunning(Entity* target, const std::string& name) {
    auto any = [&](std::vector<std::unique_ptr<Tween>>& list) {
        for (auto& t : list)
            if (!t->finished_ && t->target_.get() == target && (name.empty() || t->name_ == name)) return true;
        return false;
    };
    return any(TweenRunner::Get().running) || any(TweenRunner::Get().added);
}

static void Update(float dt) {
    auto& r = TweenRunner::Get();
    r.updating = true;
    // Callbacks may create tweens (they join after this pass) or stop others (marked finished).
    for (size_t i = 0; i < r.running.size(); ++i) {
        if (TweenRunner::Step(*r.running[i], dt)) r.running[i]->finished_ = true;
    }
    r.updating = false;
    size_t kept = 0;
    for (size_t i = 0; i < r.running.size(); ++i) {
        std::unique_ptr<Tween>& t = r.running[i];
        if (t->finished_) {
            t->Recycle();
            r.spare.push_back(std::move(t));
        } else {
            if (kept != i) r.running[kept] = std::move(t);
            ++kept;
        }
    }
    r.running.resize(kept);
    for (auto& t : r.added) r.running.push_back(std::move(t));
    r.added.clear();
}

static size_t Count() { return TweenRunner::Get().running.size() + TweenRunner::Get().added.size(); }

static bool AnyPlaying() {
    for (auto& t : TweenRunner::Get().running)
        if (t->started_ && !t->finished_) return true;
    return false;
}

static double NextEventIn() {
    double next = std::numeric_limits<double>::infinity();
    for (auto& t : TweenRunner::Get().running) {
        if (t->finished_) continue;
        double left = t->started_ ? t->duration_ - t->elapsed_ : t->delay_ - t->elapsed_;
        // A tween due to start in the coming frame starts whatever that frame's length: its end is
        // the next thing that matters.
        if (!t->started_ && left <= 0) left += t->duration_;
        next = std::min(next, std::max(0.0, left));
    }
    if (!TweenRunner::Get().added.empty()) return 0;
    return next;
}

// Frames passed over: only the clocks of the tweens move (as Step moves them), and the look of the
// last one passed is put in place before the next frame runs.
static size_t QuietFrames(float dt, size_t most) {
    auto& r = TweenRunner::Get();
    if (!r.added.empty()) return 0;
    for (auto& t : r.running) {
        if (most == 0) break;
        most = TweenRunner::QuietFrames(*t, dt, most);
    }
    return most;
}

static void PassFrames(float dt, size_t frames) {
    if (frames == 0) return;
    auto& running = TweenRunner::Get().running;
    // Each clock adds dt frame by frame, as Step adds it; a few clocks side by side, so that the
    // additions of different tweens overlap.
    constexpr size_t kSideBySide = 8;
    for (size_t first = 0; first < running.size(); first += kSideBySide) {
        const size_t n = std::min(kSideBySide, running.size() - first);
        float elapsed[kSideBySide] = {};
        for (size_t k = 0; k < n; ++k) elapsed[k] = running[first + k]->elapsed_;
        for (size_t i = 0; i < frames; ++i)
            for (size_t k = 0; k < kSideBySide; ++k) elapsed[k] += dt;
        for (size_t k = 0; k < n; ++k) {
            Tween& t = *running[first + k];
            t.elapsed_ = elapsed[k];
            TweenRunner::CountDown(t, dt, frames);
        }
    }
}

static void ShowPassedFrames() {
    auto& r = TweenRunner::Get();
    for (auto& t : r.running) {
        Entity* o = t->target_.get();
        if (t->finished_ || !t->started_ || (t->hasTarget_ && !o)) continue;
        TweenRunner::Show(*t, o);
    }
}

static void Clear() {
    TweenRunner::Get().running.clear();
    TweenRunner::Get().added.clear();
}
};

namespace Tweens {
Tween& MoveTo(Entity* o, Vector3 p, float d) { return TweenFactory::Make(o, Tween::Kind::Move, p, d); }
Tween& MoveLocalTo(Entity* o, Vector3 p, float d) { return TweenFactory::Make(o, Tween::Kind::MoveLocal, p, d); }
Tween& MovePath(Entity* o, std::vector<Vector3> p, float d) {
    return TweenFactory::Path(o, Tween::Kind::MovePath, std::move(p), d);
}
Tween& MovePathLocal(Entity* o, std::vector<Vector3> p, float d) {
    return TweenFactory::Path(o, Tween::Kind::MovePathLocal, std::move(p), d);
}
Tween& MoveBy(Entity* o, Vector3 off, float d) { return TweenFactory::Make(o, Tween::Kind::MoveBy, off, d); }
Tween& ScaleTo(Entity* o, Vector3 s, float d) { return TweenFactory::Make(o, Tween::Kind::Scale, s, d); }
Tween& RotateTo(Entity* o, float deg, float d) { return TweenFactory::Make(o, Tween::Kind::Rotate, {deg, 0, 0}, d); }
Tween& ShakeRotation(Entity* o, float strength, float d) {
    return TweenFactory::Make(o, Tween::Kind::ShakeRotation, {strength, 0, 0}, d);
}
Tween& PunchScale(Entity* o, Vector3 amount, float d) {
    return TweenFactory::Make(o, Tween::Kind::PunchScale, amount, d);
}
Tween& Value(Entity* owner, float from, float to, float d, Callback<void(float)> onUpdate) {
    return TweenOps::Value(owner, from, to, d, std::move(onUpdate));
}
void Stop(Entity* target, const std::string& name) { TweenOps::Stop(target, name); }
bool IsRunning(Entity* target, const std::string& name) { return TweenOps::IsRunning(target, name); }
void Update(float dt) { TweenOps::Update(dt); }
size_t Count() { return TweenOps::Count(); }
double NextEventIn() { return TweenOps::NextEventIn(); }
size_t QuietFrames(float dt, size_t most) { return TweenOps::QuietFrames(dt, most); }
void PassFrames(float dt, size_t frames) { TweenOps::PassFrames(dt, frames); }
void ShowPassedFrames() { TweenOps::ShowPassedFrames(); }
bool AnyPlaying() { return TweenOps::AnyPlaying(); }
void Clear() { TweenOps::Clear(); }
}  // namespace Tweens

}  // namespace engine
