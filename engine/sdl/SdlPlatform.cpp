#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>

#include "engine/Log.h"
#include "engine/sdl/Backends.h"
#include "engine/sdl/SdlRenderer.h"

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
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 180, 320);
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
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                        Input::Queue({InputEvent::Type::Back});
                    break;
                case SDL_APP_WILLENTERBACKGROUND: Input::Queue({InputEvent::Type::Pause}); break;
                case SDL_APP_DIDENTERFOREGROUND: Input::Queue({InputEvent::Type::Resume}); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Input::Queue({InputEvent::Type::Pause});
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) Input::Queue({InputEvent::Type::Resume});
                    break;
                default: break;
            }
        }
    }
    double NextFrameDelta() override {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        // A stall (window dragged, debugger) must not turn into one giant step.
        return std::clamp(dt, 0.0, 0.1);
    }
    Renderer* renderer() override { return renderer_.get(); }
    void Present() override { SDL_RenderPresent(sdlRenderer_); }
    bool headless() const override { return false; }

private:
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
    float pixelScaleX_ = 1, pixelScaleY_ = 1;
    long long activeFinger_ = -1;
};
}  // namespace

std::unique_ptr<Platform> CreateSdlWindowPlatform(const WindowOptions& options, std::string& error) {
    auto p = std::make_unique<WindowPlatform>();
    if (!p->Init(options, error)) return nullptr;
    return p;
}

}  // namespace engine::sdl
