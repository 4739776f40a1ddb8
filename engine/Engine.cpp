#include "engine/Engine.h"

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
constexpr double kDisplayFrame = 1.0 / 60.0;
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

    g_fixedAccumulator += dt;
    while (g_fixedAccumulator + 1e-9 >= Time::fixedStepSeconds) {
        g_fixedAccumulator -= Time::fixedStepSeconds;
        Routines::RunFixedSteps(Time::timeAsDouble() - g_fixedAccumulator);
    }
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

double Engine::FastForwardDelta(double minStep, double maxStep) {
    if (Input::Pending() || MainThread::HasPosted() || World::Get().AnyNeedsEveryFrame()) return minStep;
    const double now = Time::timeAsDouble();
    double next = std::min(Routines::NextDueTime() - now, Tweens::NextEventIn());
    if (!(next > minStep)) return minStep;  // also catches -inf and NaN
    // Land on the event itself; the fixed-step accumulator keeps fixed steps on their grid.
    return std::min(next / Time::Scale() + 1e-7, maxStep);
}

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
}

}  // namespace engine
