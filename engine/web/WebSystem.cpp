// The browser's side of the SDL backend: the same SDL window, inside a page. The page's animation
// timer drives the frames (a page must never block), the data folder is kept in the browser's
// storage, the page is told the language shown, and the interface font is the one packed with
// the game.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <SDL.h>

#include <functional>
#include <string>

#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/sdl/Backends.h"

namespace engine::sdl {
namespace {

// The data folder is Emscripten's in-memory file system over the page's IndexedDB (pre.js mounts
// and loads it before main). Every finished write copies it back at once, so a closed tab loses
// nothing.
void CopyDataFolderToStorage() {
    EM_ASM({
        if (Module.bakeshopPersist) Module.bakeshopPersist();
    });
}

// The page names the language on its <html> element and shows its own loading and error texts
// in it at the next visit.
void TellPageTheLanguage(const std::string& language) {
    EM_ASM({
        if (Module.onLanguage) Module.onLanguage(UTF8ToString($0));
    }, language.c_str());
}

class PagePlatform : public Platform {
public:
    explicit PagePlatform(std::unique_ptr<Platform> window) : window_(std::move(window)) {
        SetAfterWriteHook(CopyDataFolderToStorage);
        Localization::SetLanguageListener(TellPageTheLanguage);
    }
    ~PagePlatform() override {
        SetAfterWriteHook(nullptr);
        Localization::SetLanguageListener(nullptr);
    }

    void PumpEvents() override { window_->PumpEvents(); }
    double NextFrameDelta() override { return window_->NextFrameDelta(); }
    Renderer* renderer() override { return window_->renderer(); }
    bool showing() const override { return !hidden_ && window_->showing(); }
    void Present() override {
        window_->Present();
        if (presented_) return;
        presented_ = true;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
    bool headless() const override { return false; }

    // Hands the frames to the page and never returns: emscripten_set_main_loop with an infinite
    // loop ends main's call here without unwinding its stack, so everything main holds stays.
    int RunFrames(const std::function<bool()>& frame, const std::function<int()>& finish) override {
        frame_ = frame;
        finish_ = finish;
        running_ = true;
        emscripten_set_visibilitychange_callback(this, false, OnVisibilityChange);
        emscripten_set_main_loop_arg(Tick, this, 0, true);
        return 0;
    }

private:
    static void Tick(void* self) { static_cast<PagePlatform*>(self)->Step(); }
    void Step() {
        if (!running_) return;
        // A still picture with nothing due: this animation frame does no work at all.
        const double now = emscripten_get_now() / 1000.0;
        const double idle = Engine::IdleSeconds(kLongestIdle);
        if (idle > 0 && now - lastFrame_ < idle - kHalfFrame && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        lastFrame_ = now;
        if (frame_()) return;
        running_ = false;
        emscripten_cancel_main_loop();
        const int rc = finish_();
        EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, rc);
    }
    // A hidden page gets no animation frames, perhaps never again (a phone closes background
    // tabs): the pause runs in a frame of its own right away, so what the game saves on pause
    // reaches the storage.
    static EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        auto* page = static_cast<PagePlatform*>(self);
        page->hidden_ = e->hidden;
        if (!e->hidden) Engine::RedrawNextFrame();
        Input::Queue({e->hidden ? InputEvent::Type::Pause : InputEvent::Type::Resume});
        if (e->hidden) page->Step();
        return EM_FALSE;
    }

    std::unique_ptr<Platform> window_;
    std::function<bool()> frame_;
    std::function<int()> finish_;
    // As in the desktop window: what changes with the time of day is at most this late.
    static constexpr double kLongestIdle = 0.05;
    static constexpr double kHalfFrame = 0.5 / 60.0;
    bool running_ = false;
    bool presented_ = false;
    bool hidden_ = false;
    double lastFrame_ = 0;
};

}  // namespace

std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options, std::string& error) {
    // The page's stylesheet sizes the canvas; SDL takes that size and follows it.
    auto window = CreateSdlWindowPlatform(options, error);
    if (!window) return nullptr;
    return std::make_unique<PagePlatform>(std::move(window));
}

// The browser build packs the font its texts need (a subset of a Chinese-capable font) here.
std::string FindInterfaceFont(int& index) {
    index = 0;
    return "/fonts/interface.ttf";
}

}  // namespace engine::sdl
