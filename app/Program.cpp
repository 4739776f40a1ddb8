#include "app/Program.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/AdsPreview.h"
#include "app/DataLocation.h"
#include "app/Demo.h"
#include "app/GameRegistry.h"
#include "app/LayoutReport.h"
#include "app/LevelCheck.h"
#include "app/LevelLaunch.h"
#include "app/WindowPlacement.h"
#include "bridge/desktop/DesktopSettings.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/sdl/Backends.h"
#include "match3/LevelLoader.h"
#include "ui/LanguageButton.h"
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

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "bakeshop: %s\n", message.c_str());
    return code;
}

int Program::OpenDataFolder(const Options& opt, bool scratch) {
    // The scratch folder is removed on every way out of the program.
    InstallStopSignals();
    std::string error;
    if (opt.dataDir.empty() && scratch && !scratch_.Create(error)) return Fail(3, error);
    dataDir_ = !scratch_.empty()      ? scratch_.path()
               : opt.dataDir.empty() ? Application::DefaultDataPath()
                                     : std::filesystem::path(opt.dataDir);
    const bool dataSet = scratch_.empty() ? Application::SetPersistentDataPath(dataDir_, error)
                                          : Application::SetScratchDataPath(dataDir_, error);
    if (dataSet) return 0;
    // A player who started the game twice sees why the second window never opened.
    if (!opt.headless && opt.autoplay.empty() && opt.replay.empty()) sdl::ShowErrorBox("Bakeshop", error);
    return Fail(3, error);
}

int Program::LoadGame(Options& opt) {
    std::string error;
    const auto executable = DataLocation::RunningExecutable(argv0_);
    const auto roots = DataLocation::ResourceRoots(executable);
    if (std::string missing = DataLocation::MissingDataReason(executable, roots); !missing.empty())
        return Fail(1, missing);
    Engine::InitResources(roots);
    ApplyClockOptions(opt);
    // Level files from elsewhere: a scratch root whose Levels folder links to that one, searched first.
    if (opt.levelsDir.empty())
        if (const char* env = std::getenv("BAKESHOP_LEVELS"); env && *env) opt.levelsDir = env;
    if (!opt.levelsDir.empty()) {
        std::error_code ec;
        const auto levels = std::filesystem::absolute(opt.levelsDir, ec);
        if (!std::filesystem::is_directory(levels, ec))
            return Fail(2, "--levels needs a folder of level files, not \"" + opt.levelsDir + "\"");
        if (!levelsRoot_.Create(error)) return Fail(3, error);
        std::filesystem::create_directory_symlink(levels, levelsRoot_.path() / "Levels", ec);
        auto roots = Resources::Roots();
        roots.insert(roots.begin(), levelsRoot_.path());
        Resources::SetRoots(roots);
    }
    Preferences::Load();
    auto& desktop = Korvane::Desktop::Settings();
    desktop.adsOff = opt.noAds;
    desktop.adsFailToLoad = opt.adsFail;
    desktop.remoteConfigFile = opt.remoteConfig;
    Localization::Init("bakeshop", DataLocation::LocaleDir(executable),
                       Preferences::GetString(LanguageButton::kPreferenceKey, ""));
    RegisterGameComponents();
    RegisterDemo();
    // Every way into a level (the map, --level, --level-file, the bots) runs the same check.
    LevelLoader::playCheck = &CheckLevel;
    return 0;
}

std::unique_ptr<Platform> Program::OpenBackend(Options& opt, headless::HeadlessPlatform*& headlessPlatform) {
    std::string error;
    if (opt.headless) {
        Screen::SetSize(opt.width, opt.height);
        auto h = std::make_unique<headless::HeadlessPlatform>();
        if (!opt.screenshot.empty() || !opt.layoutReport.empty()) {
            auto r = sdl::CreateOffscreenRenderer(opt.width, opt.height, error);
            if (!r) {
                Fail(1, "cannot draw off-screen: " + error);
                return nullptr;
            }
            h->SetRenderer(std::move(r));
        }
        headlessPlatform = h.get();
        // Without a picture to take nothing is ever seen: effects that are only looks are left out.
        if (opt.screenshot.empty()) Drawing::SetWillDraw(false);
        // Without an end a headless run would never stop.
        if (opt.seconds < 0 && opt.autoplay.empty() && opt.replay.empty()) opt.seconds = 10;
        return h;
    }
    sdl::WindowOptions w;
    const auto remembered = scratch_.empty() ? WindowPlacement::Load(dataDir_) : std::nullopt;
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
    auto platform = sdl::CreateWindowPlatform(w, error);
    if (!platform) Fail(1, error);
    return platform;
}

int OpenFirstScene(const Options& opt) {
    std::string error;
    std::string first = PrepareLevelLaunch(opt, error);
    if (!error.empty()) return Fail(1, error);
    if (!opt.scene.empty()) first = opt.scene;
    if (opt.openLevel > 0 && first.empty()) first = "Map";
    if (first.empty()) first = Scenes::HasScene("Splash") ? "Splash" : "Demo";
    Scenes::LoadScene(first);
    if (!Scenes::ApplyPending()) return Fail(1, "scene \"" + first + "\" does not exist");
    // As on the way back from a level: the map opens the start dialog by itself.
    if (opt.openLevel > 0)
        if (Configure* settings = Configure::instance.get()) settings->autoPopup = opt.openLevel;
    return 0;
}

namespace {
// What the frames use once they run. It lives on the heap: in a browser page the backend hands
// the frames to the page's animation timer and the call that started them never returns, and the
// stack below main is given to every later frame, so nothing the frames touch may live there.
struct FrameLoop {
    Options opt;
    Session session;
    std::unique_ptr<Platform> platform;
    headless::HeadlessPlatform* headlessPlatform = nullptr;
    std::vector<double> frameMs;
    double firstFrameMs = -1;
};
}  // namespace

int Program::RunFrames(Options& options, Session& startSession, StartFn start) {
    if (!options.seed) options.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::SeedAll(*options.seed);
    RegisterAdsPreview();
    auto owned = std::make_unique<FrameLoop>();
    FrameLoop* loop = owned.get();
    loop->session = std::move(startSession);
    loop->platform = OpenBackend(options, loop->headlessPlatform);
    loop->opt = options;  // after the backend, which may settle --seconds
    if (!loop->platform) return 1;
    if (int rc = OpenFirstScene(loop->opt)) return rc;
    std::string error;
    if (!start(loop->session, loop->opt, loop->headlessPlatform, error)) {
        Fail(2, error);
        Engine::Shutdown();  // the frames already run have started routines of their own
        return 2;
    }

    // The frames and the end of the run, as the backend calls them: in a loop here, or from a
    // browser page's animation timer.
    auto frame = [loop, this] {
        const Options& opt = loop->opt;
        if (Input::QuitRequested() || StopSignalled()) return false;
        if (opt.seconds >= 0 && Time::timeAsDouble() + 1e-9 >= opt.seconds) return false;
        // The thread's CPU clock is a system call: it is read only when the figures are asked for.
        if (opt.stats) {
            const double cpu = ThreadCpuMs();
            Engine::Frame(*loop->platform);
            loop->frameMs.push_back(ThreadCpuMs() - cpu);
        } else {
            Engine::Frame(*loop->platform);
        }
        if (loop->firstFrameMs < 0)
            loop->firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
        return true;
    };
    auto finish = [loop, this] {
        const Options& opt = loop->opt;
        int rc = FinishSession(loop->session);
        if (!opt.layoutReport.empty()) {
            Renderer* measure = loop->headlessPlatform ? loop->headlessPlatform->offscreen() : loop->platform->renderer();
            if (std::string failed; !LayoutReport::Write(opt.layoutReport, measure, failed)) rc = Fail(1, failed);
        }
        if (!opt.screenshot.empty()) {
            Renderer* r = loop->headlessPlatform ? loop->headlessPlatform->offscreen() : loop->platform->renderer();
            if (r) r->Render(BuildDrawList(), Camera::main().background);
            if (!r || !r->SavePng(opt.screenshot)) rc = Fail(1, "cannot write the screenshot " + opt.screenshot);
        }
        const size_t framesDrawn = Engine::FramesDrawn();
        Engine::Shutdown();

        if (opt.stats) {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("{\"frames\":%zu,\"framesDrawn\":%zu,\"medianFrameMs\":%.3f,\"p99FrameMs\":%.3f,\"peakRssMb\":%.1f,\"firstFrameMs\":%.1f}\n",
                        loop->frameMs.size(), framesDrawn, Percentile(loop->frameMs, 0.5), Percentile(loop->frameMs, 0.99),
                        static_cast<double>(usage.ru_maxrss) / 1024.0, std::max(0.0, loop->firstFrameMs));
        }
        if (sdl::WindowGeometry g; scratch_.empty() && sdl::LastWindowGeometry(*loop->platform, g))
            WindowPlacement::Save(dataDir_, g);
        return rc;
    };
    // In a page this never returns and `owned` is never freed: the frames keep using it.
    int rc = loop->platform->RunFrames(frame, finish);
    owned->platform.reset();
    return rc;
}
