#pragma once
// Entry points of the SDL2 backend. This header has no SDL types, so the app and the headless
// backend can use it without seeing SDL.
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Render.h"

namespace engine::sdl {

struct WindowOptions {
    int width = 540, height = 960;
    std::string title = "Bakeshop";
};

// The game's window on the system it runs on: the SDL window below on a desktop, the same window
// inside a page in a browser (engine/web/). nullptr + error on failure.
std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options, std::string& error);

// A resizable portrait window with vsync, mouse and touch, and SDL_mixer sound.
// Falls back to the software renderer when no accelerated one exists. nullptr + error on failure.
std::unique_ptr<Platform> CreateSdlWindowPlatform(const WindowOptions& options, std::string& error);

// Draws into memory with SDL's software renderer (headless screenshots).
std::unique_ptr<Renderer> CreateOffscreenRenderer(int width, int height, std::string& error);

// Path of the interface font: on a desktop a Chinese-capable font found through fontconfig, else
// DejaVu Sans (logged); `index` receives the face within a font collection. Empty when none exists.
std::string FindInterfaceFont(int& index);

}  // namespace engine::sdl
