// What a frame of the idle map costs when its picture is the one on screen: the draw list of the
// whole map is built and compared, and nothing is drawn. In the window, most frames of the map are
// these (its marker moves onto a new pixel about one frame in four).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/GameRegistry.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/headless/HeadlessPlatform.h"

using namespace engine;

namespace {
// Takes the draw list and draws nothing.
struct NoPicture : Renderer {
    void Render(const std::vector<DrawCommand>&, Color) override {}
    bool SavePng(const std::string&) override { return false; }
    float MeasureText(const std::string& text, float sizePx) override { return static_cast<float>(text.size()) * sizePx * 0.5f; }
};
}  // namespace

static void BM_FrameStillMap(benchmark::State& state) {
    Engine::ResetForTest();
    Engine::InitResources(BAKESHOP_ASSETS_DIR, BAKESHOP_ASSETS_GEN_DIR);
    RegisterGameComponents();
    const auto folder = std::filesystem::temp_directory_path() / ("bakeshop-bench-map-" + std::to_string(::getpid()));
    std::string error;
    if (!Application::SetScratchDataPath(folder, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Preferences::Load();
    Spawn("Prefabs/Managers");
    Screen::SetSize(540, 960);
    headless::HeadlessPlatform platform{1.0 / 60.0};
    platform.SetRenderer(std::make_unique<NoPicture>());
    platform.SetDrawing(true);
    Scenes::LoadScene("Map");
    Scenes::ApplyPending();
    for (int i = 0; i < 120; ++i) Engine::Frame(platform);
    const size_t drawnBefore = Engine::FramesDrawn();
    for (auto _ : state) Engine::Frame(platform);
    state.counters["drawnShare"] = static_cast<double>(Engine::FramesDrawn() - drawnBefore) / static_cast<double>(state.iterations());
    Engine::ResetForTest();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FrameStillMap);
