// How the engine's frame cost grows with the board: an N×N grid of cells, each holding a piece,
// both with a component, of which only a handful animate. A quiet frame should cost what the busy few cost,
// whatever N; a frame that destroys and refills a few cells (the board's everyday churn) should
// cost the same per cell replaced, not more as the grid grows.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

// A board cell and the piece it holds: data only, on no update list.
struct Cell : Component {
    int index = 0;
};
struct Piece : Component {
    int colour = 0;
};

// One of the few things that move: updated every frame, with a routine ticking on game time.
struct Busy : Component {
    float seconds = 0;
    void Update() override { seconds += Time::frameSeconds(); }
    bool NeedsEveryFrame() const override { return false; }
    Routine Pulse() {
        for (;;) co_await Wait(0.1f);
    }
};

// A replaced cell's short life: a fall, a wait, as a dropped piece has.
Routine Settle() { co_await Wait(0.05f); }

constexpr int kBusy = 4;
constexpr int kReplacedPerFrame = 4;

struct Grid {
    headless::HeadlessPlatform platform;
    Entity* root = nullptr;
    std::vector<Entity*> cells;
    std::vector<Handle<Entity>> pieces;

    explicit Grid(int n) {
        Engine::ResetForTest();
        // Fast-forward on, passing over no frame: each frame asks what a headless run asks
        // before it, at the same fixed step.
        platform.SetFastForward(true, 0);
        root = CreateObject("Board");
        for (int i = 0; i < n * n; ++i) {
            Entity* cell = CreateObject("Cell", root);
            cell->localPosition = {static_cast<float>(i % n), static_cast<float>(i / n), 0};
            cell->AddComponent<Cell>()->index = i;
            cells.push_back(cell);
            pieces.emplace_back(MakePiece(i));
        }
        for (int i = 0; i < kBusy; ++i) {
            Entity* o = CreateObject("Busy", root);
            auto* b = o->AddComponent<Busy>();
            b->StartRoutine(b->Pulse());
            Tweens::MoveLocalTo(o, {1, 1, 0}, 0.5f).SetLoops(LoopType::PingPong);
        }
        for (int i = 0; i < 3; ++i) Engine::Frame(platform);  // Start runs, lists settle
    }
    ~Grid() { Engine::ResetForTest(); }

    Entity* MakePiece(int i) {
        Entity* o = CreateObject("Piece", cells[i]);
        o->AddComponent<Piece>()->colour = i % 6;
        return o;
    }
};

void Report(benchmark::State& state, int n, uint64_t allocationsBefore) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["cells"] = n * n;
    state.counters["allocsPerFrame"] =
        frames > 0 ? static_cast<double>(bench::AllocationCount() - allocationsBefore) / frames : 0;
}

}  // namespace

// A quiet board: the grid sits still while the few busy objects update, tick and tween.
static void BM_FrameQuietBoard(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Grid grid(n);
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) Engine::Frame(grid.platform);
    Report(state, n, before);
}
BENCHMARK(BM_FrameQuietBoard)->Arg(8)->Arg(12)->Arg(16)->Arg(32);

// A churning board: every frame a few pieces, spread over the grid, are destroyed and replaced by
// new ones that fall into place with a tween and a routine of their own.
static void BM_FrameChurningBoard(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Grid grid(n);
    size_t next = 0;
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        for (int k = 0; k < kReplacedPerFrame; ++k) {
            next = (next + 37) % grid.cells.size();  // 37 is coprime with every grid size here
            Destroy(grid.pieces[next].get());
            Entity* fresh = grid.MakePiece(static_cast<int>(next));
            grid.pieces[next] = fresh;
            fresh->localPosition = {0, 1, 0};
            Tweens::MoveLocalTo(fresh, {0, 0, 0}, 0.1f);
            fresh->GetComponent<Piece>()->StartRoutine(Settle());
        }
        Engine::Frame(grid.platform);
    }
    Report(state, n, before);
    state.counters["replacedPerFrame"] = kReplacedPerFrame;
}
BENCHMARK(BM_FrameChurningBoard)->Arg(8)->Arg(12)->Arg(16)->Arg(32);
