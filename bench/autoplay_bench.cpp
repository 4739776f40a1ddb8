// Headless autoplay throughput on the test level: whole games played by a bot through the touch
// path, in virtual time with fast-forward, counted in player moves per second of one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "AllocationCounter.h"
#include "app/Autoplay.h"
#include "app/GameRegistry.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

std::filesystem::path SetUpGame() {
    Engine::ResetForTest();
    Engine::InitResources(BAKESHOP_ASSETS_DIR, BAKESHOP_ASSETS_GEN_DIR);
    RegisterGameComponents();
    Screen::SetSize(720, 1280);
    std::string error;
    // The save file is written a few times a game; keep it in memory where the system allows, so the
    // figure measures the game rather than the file system's journal.
    const std::filesystem::path shm = "/dev/shm";
    std::error_code ec;
    auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    auto dir = base / ("bakeshop-bench-" + std::to_string(::getpid()));
    Application::SetScratchDataPath(dir, error);
    Preferences::Load();
    return dir;
}

void Autoplay(benchmark::State& state, const char* policy) {
    const std::filesystem::path dir = SetUpGame();
    uint64_t seed = 1;
    double moves = 0, frames = 0, framesRun = 0, gameSeconds = 0, won = 0, games = 0;
    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        BotGame game = PlayWithBot("", 999, policy, seed++, "", 3600, false, BotStock::Each(2));
        moves += game.movesUsed;
        frames += static_cast<double>(game.frames);
        framesRun += static_cast<double>(game.framesRun);
        gameSeconds += game.gameSeconds;
        won += game.result == "won";
        ++games;
    }
    const double allocations = static_cast<double>(bench::AllocationCount() - allocationsBefore);
    state.counters["allocsPerMove"] = moves > 0 ? allocations / moves : 0;
    state.counters["movesPerGame"] = games > 0 ? moves / games : 0;
    state.counters["moves"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
    state.counters["framesPerMove"] = moves > 0 ? frames / moves : 0;
    state.counters["framesRunPerMove"] = moves > 0 ? framesRun / moves : 0;
    state.counters["gameSecondsPerMove"] = moves > 0 ? gameSeconds / moves : 0;
    state.counters["wonShare"] = games > 0 ? won / games : 0;
    Engine::ResetForTest();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

static void BM_AutoplayGreedyLevel999(benchmark::State& state) { Autoplay(state, "greedy"); }
// A fixed number of games, so that two builds are compared on the same games (seeds 1 to 200).
constexpr int kGames = 200;
BENCHMARK(BM_AutoplayGreedyLevel999)->Unit(benchmark::kMillisecond)->Iterations(kGames);

static void BM_AutoplayRandomLevel999(benchmark::State& state) { Autoplay(state, "random"); }
BENCHMARK(BM_AutoplayRandomLevel999)->Unit(benchmark::kMillisecond)->Iterations(kGames);
