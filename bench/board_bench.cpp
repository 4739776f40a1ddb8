// The board's hot paths: the full-board run scan, and one destroy-and-refill cycle in virtual time.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/headless/HeadlessPlatform.h"
#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "match3/Node.h"
#include "progress/Configure.h"

using namespace engine;

namespace {

// A 9 x 9 board of the test level, generated the way a play scene does it.
Board* BuildTestBoard(headless::HeadlessPlatform& platform) {
    Engine::ResetForTest();
    Resources::SetRoots({BAKESHOP_ASSETS_DIR, BAKESHOP_ASSETS_GEN_DIR});
    Screen::SetSize(720, 1280);
    Random::SeedAll(7);
    Entity* managers = CreateObject("Managers");
    Configure* configure = managers->AddComponent<Configure>();
    configure->destroyTime = 0.3f;
    configure->dropTime = 0.1f;
    configure->scoreItem = 20;
    LevelLoader* loader = managers->AddComponent<LevelLoader>();
    loader->LoadLevel(true);
    Board* board = CreateObject("Board")->AddComponent<Board>();
    Engine::Frame(platform);  // Start builds it
    return board;
}

void RunUntilStill(Board* board, headless::HeadlessPlatform& platform) {
    for (int f = 0; f < 2000; ++f) {
        Engine::Frame(platform);
        if (board->destroyingItems == 0 && board->droppingItems == 0 && Tweens::Count() == 0) return;
    }
}

}  // namespace

static void BM_GetMatchesFull9x9(benchmark::State& state) {
    headless::HeadlessPlatform platform{1.0 / 60.0};
    Board* board = BuildTestBoard(platform);
    size_t runs = 0;
    for (auto _ : state) {
        auto matches = board->GetMatches(FIND_DIRECTION::NONE, 3);
        runs += matches.size();
        benchmark::DoNotOptimize(matches);
    }
    state.counters["runs"] = static_cast<double>(runs);
    Engine::ResetForTest();
}
BENCHMARK(BM_GetMatchesFull9x9);

// One step of a cascade: a line of three destroyed, the shrink, the refill and every fall, with
// virtual time running at 60 frames a second.
static void BM_DestroyAndRefillCycle(benchmark::State& state) {
    headless::HeadlessPlatform platform{1.0 / 60.0};
    Board* board = BuildTestBoard(platform);
    for (auto _ : state) {
        board->DebugDestroyRandomRun();
        RunUntilStill(board, platform);
        board->Drop();
        RunUntilStill(board, platform);
    }
    Engine::ResetForTest();
}
BENCHMARK(BM_DestroyAndRefillCycle)->Unit(benchmark::kMicrosecond);
