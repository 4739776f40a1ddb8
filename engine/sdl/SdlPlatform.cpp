#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/Log.h"
#include "engine/sdl/Backends.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/WindowFit.h"

namespace engine::sdl {
namespace {

class MixerAudio : public AudioBackend {
public:
    MixerAudio() {
        ok_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        if (!ok_) {
            Log::Info("sound is off: ", Mix_GetError());
            return;
        }
        Mix_AllocateChannels(32);
    }
    ~MixerAudio() override {
        if (!ok_) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    void PlayOneShot(const AudioClip& clip, float volume) override {
        if (!ok_) return;
        Mix_Chunk* c = Chunk(clip.file);
        if (!c) return;
        int channel = Mix_PlayChannel(-1, c, 0);
        if (channel >= 0) Mix_Volume(channel, Level(volume * master_));
    }
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override {
        if (!ok_) return;
        if (music_) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
        }
        music_ = Mix_LoadMUS(clip.file.c_str());
        musicVolume_ = volume;
        if (!music_) {
            Log::Info("music ", clip.file, ": ", Mix_GetError());
            return;
        }
        Mix_VolumeMusic(Level(musicVolume_));
        Mix_PlayMusic(music_, loop ? -1 : 1);
    }
    void StopMusic() override {
        if (ok_) Mix_HaltMusic();
    }
    void SetMusicVolume(float volume) override {
        musicVolume_ = volume;
        if (ok_) Mix_VolumeMusic(Level(musicVolume_));
    }
    // Effects only: the music keeps its own volume.
    void SetMasterVolume(float volume) override { master_ = volume; }
    // While the game is paused the music holds its place and goes on from there.
    void SetPaused(bool paused) {
        if (!ok_) return;
        if (paused) {
            Mix_PauseMusic();
            Mix_Pause(-1);
        } else {
            Mix_ResumeMusic();
            Mix_Resume(-1);
        }
    }

private:
    static int Level(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME); }
    Mix_Chunk* Chunk(const std::string& file) {
        auto it = chunks_.find(file);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(file.c_str());
        if (!c) Log::Info("sound ", file, ": ", Mix_GetError());
        chunks_[file] = c;
        return c;
    }
    bool ok_ = false;
    float master_ = 1, musicVolume_ = 1;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;
};

class WindowPlatform : public Platform {
public:
    bool Init(const WindowOptions& o, std::string& error) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        IMG_Init(IMG_INIT_PNG);
        TTF_Init();
        // Pages open in the system's browser, handed over by SDL, never through a shell.
        Application::SetUrlOpener([](const std::string& url) {
            if (SDL_OpenURL(url.c_str()) == 0) return true;
            Log::Info("cannot open ", url, ": ", SDL_GetError());
            return false;
        });
        // The window opens inside the work area of its display, at the size asked for when it fits
        // and the largest of that shape when it does not.
        const bool placed = o.hasPosition && OnSomeDisplay(o.x, o.y, o.width, o.height);
        Rect open{o.x, o.y, o.width, o.height};
        int x = placed ? o.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
        int y = placed ? o.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
        if (Rect room; WorkArea(placed ? DisplayAt(o.x + o.width / 2, o.y + o.height / 2) : 0, room)) {
            open = OpenPlace(open, placed, room);
            x = open.x, y = open.y;
        }
        window_ = SDL_CreateWindow(o.title.c_str(), x, y, open.w, open.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        aspect_ = static_cast<double>(open.w) / open.h;
        SDL_SetWindowMinimumSize(window_, std::max(90, static_cast<int>(320 * aspect_)), 320);
        geometry_ = {0, 0, open.w, open.h};
        SDL_GetWindowPosition(window_, &geometry_.x, &geometry_.y);
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdlRenderer_) {
            Log::Info("no accelerated renderer (", SDL_GetError(), "); using the software renderer");
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!sdlRenderer_) {
            error = std::string("cannot create a renderer: ") + SDL_GetError();
            return false;
        }
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, nullptr);
        UpdateSize();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            audio_ = std::make_unique<MixerAudio>();
            Audio::SetBackend(audio_.get());
        } else {
            Log::Info("sound is off: ", SDL_GetError());
        }
        last_ = SDL_GetPerformanceCounter();
        return true;
    }
    ~WindowPlatform() override {
        Audio::SetBackend(nullptr);
        Application::SetUrlOpener(nullptr);
        audio_.reset();
        renderer_.reset();
        if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
        if (window_) SDL_DestroyWindow(window_);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }

    void PumpEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: Input::Queue({InputEvent::Type::Quit}); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) Pointer(InputEvent::Type::PointerDown, e.button.x, e.button.y);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) Pointer(InputEvent::Type::PointerUp, e.button.x, e.button.y);
                    break;
                case SDL_MOUSEMOTION: Pointer(InputEvent::Type::PointerMove, e.motion.x, e.motion.y); break;
                case SDL_MOUSEWHEEL: {
                    float notches = static_cast<float>(e.wheel.y);
                    if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                    if (notches != 0) Input::Queue({InputEvent::Type::Wheel, 0, notches});
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERUP:
                case SDL_FINGERMOTION: Finger(e.tfinger, e.type); break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                        Input::Queue({InputEvent::Type::Back});
                    break;
                case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
                case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
                case SDL_WINDOWEVENT: WindowEvent(e.window); break;
                // The textures a renderer drew into may be gone (a lost graphics device).
                case SDL_RENDER_TARGETS_RESET:
                case SDL_RENDER_DEVICE_RESET:
                    if (renderer_) renderer_->Forget();
                    Engine::RedrawNextFrame();
                    break;
                default: break;
            }
        }
    }
    double NextFrameDelta() override {
        if (paused_) {
            // Nothing moves or is drawn while the game is away: wait for the way back (or a stop).
            WaitForInput(kPausedWait);
            last_ = SDL_GetPerformanceCounter();
            return 0;
        }
        // A still picture waits for input, the next timer or a display frame instead of spinning.
        if (const double idle = Engine::IdleSeconds(kLongestIdle); idle > 0)
            WaitForInput(idle - Seconds(SDL_GetPerformanceCounter() - last_));
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        // A stall (window dragged, debugger) must not turn into one giant step.
        return std::clamp(dt, 0.0, 0.1);
    }
    Renderer* renderer() override { return renderer_.get(); }
    void Present() override { SDL_RenderPresent(sdlRenderer_); }
    bool headless() const override { return false; }
    bool showing() const override { return !paused_; }
    const WindowGeometry& geometry() const { return geometry_; }

private:
    static int DisplayAt(int x, int y) {
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect bounds;
            const SDL_Point p{x, y};
            if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&p, &bounds)) return d;
        }
        return 0;
    }
    // The part of a display that panels and docks leave free; false when it cannot be known.
    static bool WorkArea(int display, Rect& out) {
        SDL_Rect r;
        if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
        out = {r.x, r.y, r.w, r.h};
        return true;
    }
    // The longest a still picture sleeps before looking again: what changes with the time of day
    // rather than on a timer (a countdown) is at most this late.
    static constexpr double kLongestIdle = 0.05;
    static constexpr double kPausedWait = 0.1;

    static double Seconds(Uint64 ticks) {
        return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    // Sleeps until an event arrives or `seconds` pass. A page never blocks: there the page's
    // animation timer paces the frames.
    static void WaitForInput(double seconds) {
#ifndef __EMSCRIPTEN__
        const int ms = static_cast<int>(seconds * 1000.0);
        if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
#else
        (void)seconds;
#endif
    }
    static bool OnSomeDisplay(int x, int y, int w, int h) {
        const SDL_Rect window{x, y, w, h};
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect bounds;
            SDL_Rect overlap;
            if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_IntersectRect(&window, &bounds, &overlap) &&
                overlap.w >= 64 && overlap.h >= 64)
                return true;
        }
        return false;
    }
    // One pause per going away and one resume per coming back, whichever events announce them.
    void SetPaused(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        if (!paused) Engine::RedrawNextFrame();
        if (audio_) audio_->SetPaused(paused);
        Input::Queue({paused ? InputEvent::Type::Pause : InputEvent::Type::Resume});
    }
    bool Normal() const {
        const Uint32 flags = SDL_GetWindowFlags(window_);
        return !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP));
    }
    void WindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(), Engine::RedrawNextFrame(); break;
            case SDL_WINDOWEVENT_EXPOSED: Engine::RedrawNextFrame(); break;
            case SDL_WINDOWEVENT_RESIZED: KeepShape(w.data1, w.data2); break;
            case SDL_WINDOWEVENT_MOVED:
                if (Normal()) geometry_.x = w.data1, geometry_.y = w.data2;
                break;
            case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true, SetPaused(true); break;
            case SDL_WINDOWEVENT_RESTORED: minimised_ = false, SetPaused(false); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (!minimised_) SetPaused(false);
                break;
            default: break;
        }
    }
    // A resize keeps the window's shape, following the side the player dragged the most, and stays
    // inside the screen's work area.
    void KeepShape(int w, int h) {
#ifdef __EMSCRIPTEN__
        // In a browser the canvas follows the page; the page decides its shape.
        (void)w, (void)h;
        return;
#endif
        if (!Normal() || w <= 0 || h <= 0) return;
        // Never taller or wider than the work area of the display the window is on.
        Rect room{0, 0, 1 << 20, 1 << 20};
        WorkArea(SDL_GetWindowDisplayIndex(window_), room);
        const Rect r = KeepShapeResize(w, h, geometry_.width, geometry_.height, aspect_, room);
        geometry_.width = r.w, geometry_.height = r.h;
        if (r.w != w || r.h != h) SDL_SetWindowSize(window_, r.w, r.h);
    }
    void UpdateSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        pixelScaleX_ = ww > 0 ? static_cast<float>(w) / ww : 1;
        pixelScaleY_ = wh > 0 ? static_cast<float>(h) / wh : 1;
        Screen::SetSize(w, h);
    }
    void Pointer(InputEvent::Type type, int x, int y) {
        float px = x * pixelScaleX_, py = y * pixelScaleY_;
        Input::Queue({type, px, static_cast<float>(Screen::height()) - py});
    }
    void Finger(const SDL_TouchFingerEvent& f, Uint32 type) {
        // Only the first finger drives the pointer.
        if (type == SDL_FINGERDOWN && activeFinger_ < 0) activeFinger_ = static_cast<long long>(f.fingerId);
        if (static_cast<long long>(f.fingerId) != activeFinger_) return;
        float px = f.x * Screen::width(), py = f.y * Screen::height();
        InputEvent::Type t = type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                             : type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                    : InputEvent::Type::PointerMove;
        Input::Queue({t, px, static_cast<float>(Screen::height()) - py});
        if (type == SDL_FINGERUP) activeFinger_ = -1;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<MixerAudio> audio_;
    Uint64 last_ = 0;
    bool paused_ = false, minimised_ = false;
    double aspect_ = 9.0 / 16.0;
    WindowGeometry geometry_;
    float pixelScaleX_ = 1, pixelScaleY_ = 1;
    long long activeFinger_ = -1;
};
}  // namespace

std::unique_ptr<Platform> CreateSdlWindowPlatform(const WindowOptions& options, std::string& error) {
    auto p = std::make_unique<WindowPlatform>();
    if (!p->Init(options, error)) return nullptr;
    return p;
}

bool ShowErrorBox(const std::string& title, const std::string& text) {
    // Some boxes show one line as it comes: the text is broken into lines of about 60 letters, and
    // after each "; ", so the whole of it can be read.
    std::string wrapped;
    size_t column = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == ';' && k + 1 < text.size() && text[k + 1] == ' ') {
            wrapped += ".\n";
            column = 0;
            ++k;
            continue;
        }
        if (c == ' ' && column >= 60) {
            wrapped += '\n';
            column = 0;
            continue;
        }
        wrapped += c;
        ++column;
    }
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), wrapped.c_str(), nullptr) == 0;
}

bool LastWindowGeometry(const Platform& platform, WindowGeometry& out) {
    const auto* window = dynamic_cast<const WindowPlatform*>(&platform);
    if (!window) return false;
    out = window->geometry();
    return true;
}

}  // namespace engine::sdl
