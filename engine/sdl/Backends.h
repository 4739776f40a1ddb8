#pragma once
// Entry points of the SDL2 backend. This header has no SDL types, so the app and the headless
// backend can use it without seeing SDL.
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Render.h"

namespace engine::sdl {

// Where a window sits on the desktop and how large it is, in window (not pixel) units.
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowOptions {
    int width = 540, height = 960;
    // Where to open it (a remembered place); centred when absent or off every display.
    bool hasPosition = false;
    int x = 0, y = 0;
    std::string title = "Bakeshop";
};

// The game's window on the system it runs on: the SDL window below on a desktop, the same window
// inside a page in a browser (engine/web/). nullptr + error on failure.
std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options, std::string& error);

// A resizable window with vsync, mouse and touch, and SDL_mixer sound. It keeps the shape it was
// opened with when the player resizes it, and pauses the game and the music while it is minimised
// or has lost the focus. Falls back to the software renderer when no accelerated one exists.
// nullptr + error on failure.
std::unique_ptr<Platform> CreateSdlWindowPlatform(const WindowOptions& options, std::string& error);

// The window's last normal (not minimised, maximised or full-screen) place and size, for the app
// to remember between runs. False for a platform that is not a window.
bool LastWindowGeometry(const Platform& platform, WindowGeometry& out);

// A message box with one OK button, for a window game that must stop before its window opens (a
// data folder another copy is using). Returns false when no box could be shown.
bool ShowErrorBox(const std::string& title, const std::string& text);

// Draws into memory with SDL's software renderer (headless screenshots).
std::unique_ptr<Renderer> CreateOffscreenRenderer(int width, int height, std::string& error);

// Path of the interface font: on a desktop a Chinese-capable font found through fontconfig, else
// DejaVu Sans (logged); `index` receives the face within a font collection. Empty when none exists.
std::string FindInterfaceFont(int& index);

}  // namespace engine::sdl
