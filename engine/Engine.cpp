#include "engine/Engine.h"

#include <algorithm>
#include <limits>

#include "engine/Files.h"

#include "engine/MainThread.h"
#include "engine/World.h"

namespace engine {
namespace {
double g_fixedAccumulator = 0;

// The picture on screen, as the draw list that made it: a frame that would draw the same is skipped.
struct ShownPicture {
    std::vector<DrawCommand> commands;
    Color background;
    int width = 0, height = 0;
    bool valid = false;

    bool Same(const std::vector<DrawCommand>& list, Color clear) const {
        return valid && width == Screen::width() && height == Screen::height() && background == clear &&
               SamePicture(commands, list);
    }
};
ShownPicture g_shown;
bool g_lastFrameDrew = true;
size_t g_framesDrawn = 0;
uint64_t g_framesPassed = 0;
bool g_passQuietFrames = true;
constexpr double kDisplayFrame = 1.0 / 60.0;
// The most frames one call passes over (ten seconds at 60 a second), so a run with nothing left
// to wait for still looks at its stop signals and limits now and then.
constexpr size_t kMostPassed = 600;

// Moves the fixed-step clock on by a frame of dt; `step` runs once for each fixed step due.
template <class Step>
void AdvanceFixedClock(double dt, Step step) {
    g_fixedAccumulator += dt;
    while (g_fixedAccumulator + 1e-9 >= Time::fixedStepSeconds) {
        g_fixedAccumulator -= Time::fixedStepSeconds;
        step();
    }
}
}  // namespace

void Engine::InitResources(const std::string& assetsDir, const std::string& generatedDir) {
    InitResources({assetsDir, generatedDir});
}

void Engine::InitResources(std::vector<std::filesystem::path> roots) {
    Resources::SetRoots(std::move(roots));
    if (auto text = Resources::LoadText("SortingLayers", kAssetFile)) {
        try {
            auto names = Json::parse(*text);
            if (names.is_array()) {
                std::vector<std::string> list;
                for (auto& n : names)
                    if (n.is_string()) list.push_back(n.get<std::string>());
                SortingLayers::Set(list);
            }
        } catch (const Json::exception& e) {
            Log::Info("SortingLayers: ", e.what());
        }
    }
}

void Engine::Frame(Platform& platform) {
    const double dt = Time::Advance(platform.NextFrameDelta());

    platform.PumpEvents();
    for (const InputEvent& e : Input::BeginFrame()) {
        if (e.type == InputEvent::Type::Pause) World::Get().BroadcastPause(true);
        if (e.type == InputEvent::Type::Resume) World::Get().BroadcastPause(false);
    }
    UI::ProcessPointer();

    MainThread::RunPosted();
    World::Get().StartAndUpdate();

    AdvanceFixedClock(dt, [] { Routines::RunFixedSteps(Time::timeAsDouble() - g_fixedAccumulator); });
    Routines::RunDue();

    Tweens::Update(static_cast<float>(dt));

    g_lastFrameDrew = false;
    Renderer* r = platform.showing() ? platform.renderer() : nullptr;
    if (r) {
        std::vector<DrawCommand> list = BuildDrawList();
        const Color clear = Camera::main().background;
        if (!g_shown.Same(list, clear)) {
            if (!g_shown.valid) r->Forget();
            r->Render(list, clear);
            platform.Present();
            g_shown = {std::move(list), clear, Screen::width(), Screen::height(), true};
            g_lastFrameDrew = true;
            ++g_framesDrawn;
        }
    }

    Routines::RunEndOfFrame();

    World::Get().FlushDestroys();
    Preferences::SaveIfDirty();
    Scenes::ApplyPending();
}

size_t Engine::PassQuietFrames(double step, double until) {
    World& world = World::Get();
    // What no passed frame can change: input, posted work, starts.
    if (!g_passQuietFrames || Input::Pending() || MainThread::HasPosted() || world.StartDue()) return 0;
    // Every frame ahead is as long: the scale does not change while frames pass.
    const double dt = step * Time::Scale();
    const float tweenDt = static_cast<float>(dt);
    double wake = Routines::NextDueTime();
    const bool effects = world.AnyOnRequestUpdate();  // none starts or stops while frames pass
    // The tweens are asked once, at the first frame that is otherwise quiet, how many quiet frames
    // lie ahead, and their clocks are moved on over the frames passed at the end; the components
    // are asked again only from the time they name.
    size_t passed = 0, tweensQuiet = kMostPassed;
    bool tweensAsked = false;
    double askComponentsAt = -std::numeric_limits<double>::infinity();
    while (passed < tweensQuiet) {
        // The frame ahead, its clock as Time::Advance will set it.
        const FrameAhead frame{Time::timeAsDouble() + dt, Time::frameCount() + 1};
        const bool wakeUps = Routines::DueAt(wake, frame.time);
        if (frame.time + 1e-9 >= until || (wakeUps && Routines::ResumesAt(frame.time)) ||
            Preferences::SavesAt(frame.time) || (effects && !world.OnRequestUpdatesPass(tweenDt)))
            break;
        if (frame.time >= askComponentsAt) {
            askComponentsAt = world.NeedsNoFrameUntil(frame, passed > 0);
            if (askComponentsAt == -std::numeric_limits<double>::infinity()) break;
        }
        if (!tweensAsked) {
            tweensAsked = true;
            tweensQuiet = Tweens::QuietFrames(tweenDt, kMostPassed);
            if (tweensQuiet == 0) break;
        }
        if (effects) world.PassOnRequestUpdates(tweenDt);
        Time::Advance(step);
        AdvanceFixedClock(dt, [] {});  // no routine waits for a fixed step, or the frame was not quiet
        if (wakeUps) {
            Routines::PassWakeUps(frame.time);  // only WaitWhiles that wait again
            wake = Routines::NextDueTime();
        }
        ++passed;
    }
    Tweens::PassFrames(tweenDt, passed);
    // The next frame's updates and routines see the objects where the last frame passed left them.
    // Updates come before tweens in a frame.
    if (passed > 0) {
        if (effects) world.ShowPassedOnRequestUpdates();
        Tweens::ShowPassedFrames();
    }
    g_framesPassed += passed;
    return passed;
}

uint64_t Engine::FramesPassed() { return g_framesPassed; }

void Engine::SetPassQuietFrames(bool on) { g_passQuietFrames = on; }

double Engine::IdleSeconds(double longest) {
    if (g_lastFrameDrew || Input::Pending() || MainThread::HasPosted()) return 0;
    // A playing tween may move something onto the next pixel in any frame, though this one moved
    // it less than that.
    if (World::Get().AnyNeedsEveryFrame() || Tweens::AnyPlaying()) return kDisplayFrame;
    const double next = std::min(Routines::NextDueTime() - Time::timeAsDouble(), Tweens::NextEventIn());
    if (!(next > kDisplayFrame)) return kDisplayFrame;  // also catches -inf and NaN
    return std::min(next, longest);
}

void Engine::RedrawNextFrame() { g_shown.valid = false; }

size_t Engine::FramesDrawn() { return g_framesDrawn; }

void Engine::Shutdown() {
    World::Get().BroadcastQuit();
    Preferences::SaveIfDirty();
    World::Get().Clear();
    Routines::Clear();
    Tweens::Clear();
    ParticlePool::Clear();
}

void Engine::ResetForTest() {
    WriteHealth::ResetForTest();
    World::Get().Clear();
    Routines::Clear();
    Tweens::Clear();
    ParticlePool::Clear();
    MainThread::Clear();
    Input::Reset();
    Time::Reset();
    g_fixedAccumulator = 0;
    g_shown = {};
    g_lastFrameDrew = true;
    g_framesDrawn = 0;
    g_framesPassed = 0;
}

}  // namespace engine
