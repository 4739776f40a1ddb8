// Cost of the engine's frame with a busy scene, and headless frames per second of the demo.
#include <benchmark/benchmark.h>

#include "app/Demo.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessPlatform.h"

using namespace engine;

namespace {
// The load one object puts on a frame: a small Update, plus a routine on the objects that start
// Tick.
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::frameSeconds(); }
    Routine Tick() {
        // Never returns, so a started routine keeps waking after each 0.05 s wait for as long as
        // its object lives.
        for (;;) co_await Wait(0.05f);
    }
};
}  // namespace

static void BM_FrameBusyScene(benchmark::State& state) {
    Engine::ResetForTest();
    headless::HeadlessPlatform platform;
    std::vector<Entity*> objects;
    for (int i = 0; i < 200; ++i) {
        Entity* o = CreateObject(std::string("o").append(std::to_string(i)));
        auto* s = o->AddComponent<Spinner>();
        // Objects 0 to 49 run a routine as well, and the first 100 also get a tween, so the scene
        // mixes three kinds of object.
        if (i < 50) s->StartRoutine(s->Tick());
        objects.push_back(o);
    }
    for (int i = 0; i < 100; ++i)
        Tweens::MoveLocalTo(objects[i], {1, 1, 0}, 1.0f).SetLoops(LoopType::PingPong);
    for (auto _ : state) Engine::Frame(platform);
    state.counters["objects"] = 200;
    // Read after the timed loop, so both counters show what is still live at the end, not what was
    // started.
    state.counters["tweens"] = static_cast<double>(Tweens::Count());
    state.counters["routines"] = static_cast<double>(Routines::Count());
    Engine::ResetForTest();
}
BENCHMARK(BM_FrameBusyScene);

static void BM_DemoHeadlessFrames(benchmark::State& state) {
    Engine::ResetForTest();
    Engine::InitResources(BAKESHOP_ASSETS_DIR, BAKESHOP_ASSETS_GEN_DIR);
    RegisterDemo();
    headless::HeadlessPlatform platform;
    // The scene is put in place before the timed loop, which keeps its loading out of the figure.
    Scenes::LoadScene("Demo");
    Scenes::ApplyPending();
    for (auto _ : state) Engine::Frame(platform);
    // kIsRate divides the count by the elapsed time: 3000 frames in 2 seconds report 1500.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Engine::ResetForTest();
}
BENCHMARK(BM_DemoHeadlessFrames);

BENCHMARK_MAIN();
