// bakeshop: the game program. Parses the command line, picks the backend, runs the frames.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/AdsPreview.h"
#include "app/Autoplay.h"
#include "app/DataLocation.h"
#include "app/Demo.h"
#include "app/GameRegistry.h"
#include "app/LevelLab.h"
#include "app/LayoutReport.h"
#include "app/LevelLaunch.h"
#include "app/Options.h"
#include "app/ScratchFolder.h"
#include "bridge/desktop/DesktopSettings.h"
#include "app/WindowPlacement.h"
#include "meta/ui/LanguageButton.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/sdl/Backends.h"
#include "progress/Configure.h"

using namespace engine;

namespace {

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    auto parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        if (error == "help") {
            std::fputs(Usage(), stdout);
            return 0;
        }
        if (error == "version") {
            std::printf("bakeshop %s\n", BAKESHOP_VERSION);
            return 0;
        }
        std::fprintf(stderr, "bakeshop: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    Options opt = *parsed;

    // A bot or a replay plays with stocks and coins of its own: without --data-dir it gets a scratch
    // folder, so it never touches the player's save. It is removed on every way out of main.
    InstallStopSignals();
    ScratchFolder scratch;
    if (opt.dataDir.empty() && (!opt.autoplay.empty() || !opt.replay.empty() || opt.evaluate) &&
        !scratch.Create(error)) {
        std::fprintf(stderr, "bakeshop: %s\n", error.c_str());
        return 3;
    }
    std::filesystem::path dataDir = !scratch.empty()       ? scratch.path()
                                    : opt.dataDir.empty() ? Application::DefaultDataPath()
                                                          : std::filesystem::path(opt.dataDir);
    const bool dataSet = scratch.empty() ? Application::SetPersistentDataPath(dataDir, error)
                                         : Application::SetScratchDataPath(dataDir, error);
    if (!dataSet) {
        std::fprintf(stderr, "bakeshop: %s\n", error.c_str());
        return 3;
    }

    if (!ApplyReplayHeader(opt, error)) {
        std::fprintf(stderr, "bakeshop: %s\n", error.c_str());
        return 2;
    }
    Engine::InitResources(DataLocation::ResourceRoots(DataLocation::RunningExecutable(argv[0])));
    ApplyClockOptions(opt);
    // Level files from elsewhere: a scratch root whose Levels folder links to that one, searched first.
    ScratchFolder levelsRoot;
    if (opt.levelsDir.empty())
        if (const char* env = std::getenv("BAKESHOP_LEVELS"); env && *env) opt.levelsDir = env;
    if (!opt.levelsDir.empty()) {
        std::error_code ec;
        const auto levels = std::filesystem::absolute(opt.levelsDir, ec);
        if (!std::filesystem::is_directory(levels, ec)) {
            std::fprintf(stderr, "bakeshop: --levels needs a folder of level files, not \"%s\"\n", opt.levelsDir.c_str());
            return 2;
        }
        if (!levelsRoot.Create(error)) {
            std::fprintf(stderr, "bakeshop: %s\n", error.c_str());
            return 3;
        }
        std::filesystem::create_directory_symlink(levels, levelsRoot.path() / "Levels", ec);
        auto roots = Resources::Roots();
        roots.insert(roots.begin(), levelsRoot.path());
        Resources::SetRoots(roots);
    }
    Preferences::Load();
    auto& desktop = Korvane::Desktop::Settings();
    desktop.adsOff = opt.noAds;
    desktop.adsFailToLoad = opt.adsFail;
    desktop.remoteConfigFile = opt.remoteConfig;
    Localization::Init("bakeshop", DataLocation::LocaleDir(DataLocation::RunningExecutable(argv[0])),
                       Preferences::GetString(LanguageButton::kPreferenceKey, ""));
    RegisterGameComponents();
    RegisterDemo();
    if (opt.evaluate) {
        Screen::SetSize(opt.width, opt.height);
        return RunLevelLab(opt);
    }
    if (!opt.seed) opt.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::SeedAll(*opt.seed);
    RegisterAdsPreview();

    std::unique_ptr<Platform> platform;
    headless::HeadlessPlatform* headlessPlatform = nullptr;
    if (opt.headless) {
        Screen::SetSize(opt.width, opt.height);
        auto h = std::make_unique<headless::HeadlessPlatform>();
        if (!opt.screenshot.empty() || !opt.layoutReport.empty()) {
            auto r = sdl::CreateOffscreenRenderer(opt.width, opt.height, error);
            if (!r) {
                std::fprintf(stderr, "bakeshop: cannot draw off-screen: %s\n", error.c_str());
                return 1;
            }
            h->SetRenderer(std::move(r));
        }
        headlessPlatform = h.get();
        platform = std::move(h);
        // Without a picture to take nothing is ever seen: effects that are only looks are left out.
        if (opt.screenshot.empty()) Drawing::SetWillDraw(false);
        // Without an end a headless run would never stop.
        if (opt.seconds < 0 && opt.autoplay.empty() && opt.replay.empty()) opt.seconds = 10;
    } else {
        sdl::WindowOptions w;
        const auto remembered = scratch.empty() ? WindowPlacement::Load(dataDir) : std::nullopt;
        if (remembered) {
            w.hasPosition = true;
            w.x = remembered->x, w.y = remembered->y;
            w.width = remembered->width, w.height = remembered->height;
        }
        // A size given is a size used, whatever was remembered.
        if (opt.sizeGiven) {
            w.width = opt.width;
            w.height = opt.height;
        }
        platform = sdl::CreateWindowPlatform(w, error);
        if (!platform) {
            std::fprintf(stderr, "bakeshop: %s\n", error.c_str());
            return 1;
        }
    }

    error.clear();
    std::string first = PrepareLevelLaunch(opt, error);
    if (!error.empty()) {
        std::fprintf(stderr, "bakeshop: %s\n", error.c_str());
        return 1;
    }
    if (!opt.scene.empty()) first = opt.scene;
    if (opt.openLevel > 0 && first.empty()) first = "Map";
    if (first.empty()) first = Scenes::HasScene("Splash") ? "Splash" : "Demo";
    Scenes::LoadScene(first);
    if (!Scenes::ApplyPending()) {
        std::fprintf(stderr, "bakeshop: scene \"%s\" does not exist\n", first.c_str());
        return 1;
    }
    // As on the way back from a level: the map opens the start dialog by itself.
    if (opt.openLevel > 0)
        if (Configure* settings = Configure::instance.get()) settings->autoPopup = opt.openLevel;
    if (!StartSession(opt, headlessPlatform, error)) {
        std::fprintf(stderr, "bakeshop: %s\n", error.c_str());
        Engine::Shutdown();  // the frames already run have started routines of their own
        return 2;
    }

    // The frames and the end of the run, as the backend calls them: in a loop here, or from a
    // browser page's animation timer (then main's locals stay alive for good, see engine/web/).
    std::vector<double> frameMs;
    double firstFrameMs = -1;
    auto frame = [&] {
        if (Input::QuitRequested() || StopSignalled()) return false;
        if (opt.seconds >= 0 && Time::timeAsDouble() + 1e-9 >= opt.seconds) return false;
        double cpu = ThreadCpuMs();
        Engine::Frame(*platform);
        frameMs.push_back(ThreadCpuMs() - cpu);
        if (firstFrameMs < 0)
            firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        return true;
    };
    auto finish = [&] {
        int rc = FinishSession();
        if (!opt.layoutReport.empty()) {
            Renderer* measure = headlessPlatform ? headlessPlatform->offscreen() : platform->renderer();
            if (std::string failed; !LayoutReport::Write(opt.layoutReport, measure, failed)) {
                std::fprintf(stderr, "bakeshop: %s\n", failed.c_str());
                rc = 1;
            }
        }
        if (!opt.screenshot.empty()) {
            Renderer* r = headlessPlatform ? headlessPlatform->offscreen() : platform->renderer();
            if (r) r->Render(BuildDrawList(), Camera::main().background);
            if (!r || !r->SavePng(opt.screenshot)) {
                std::fprintf(stderr, "bakeshop: cannot write the screenshot %s\n", opt.screenshot.c_str());
                rc = 1;
            }
        }
        Engine::Shutdown();

        if (opt.stats) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("{\"frames\":%zu,\"medianFrameMs\":%.3f,\"p99FrameMs\":%.3f,\"peakRssMb\":%.1f,\"firstFrameMs\":%.1f}\n",
                        frameMs.size(), Percentile(frameMs, 0.5), Percentile(frameMs, 0.99),
                        static_cast<double>(usage.ru_maxrss) / 1024.0, std::max(0.0, firstFrameMs));
        }
        if (sdl::WindowGeometry g; scratch.empty() && sdl::LastWindowGeometry(*platform, g)) WindowPlacement::Save(dataDir, g);
        return rc;
    };
    int rc = platform->RunFrames(frame, finish);
    platform.reset();
    return rc;
}
