#pragma once
// Draws the engine's draw list with an SDL_Renderer (window or software target).
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/Render.h"

namespace engine::sdl {

class SdlRenderer : public Renderer {
public:
    // Does not own `renderer`; owns `surface` when given (offscreen).
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    ~SdlRenderer() override;
    void Render(const std::vector<DrawCommand>& commands, Color clear) override;
    bool SavePng(const std::string& file) override;
    float MeasureText(const std::string& text, float sizePx) override;
    void Forget() override;
    // How many commands at the bottom of the last picture were copied from the kept layer.
    size_t keptCommands() const { return kept_.commands.size(); }

private:
    SDL_Texture* SpriteTexture(const Sprite& sprite, float w, float h);
    SDL_Texture* TextTexture(const DrawText& t, int& w, int& h);
    TTF_Font* Font(int size, int outline);
    void DrawOne(const DrawSprite& s);
    void DrawOne(const DrawText& t);
    void Draw(const DrawCommand& c);
    bool KeepLayer(const std::vector<DrawCommand>& commands, size_t count, Color clear, int w, int h);

    SDL_Renderer* renderer_;
    SDL_Surface* surface_;
    std::string fontFile_;
    int fontIndex_ = 0;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> sprites_;
    struct TextEntry {
        SDL_Texture* texture;
        int w, h;
        uint64_t lastUsed;
    };
    std::map<std::string, TextEntry> texts_;
    uint64_t frame_ = 0;

    // The bottom of the picture that stays while something above it changes (a map under its
    // bobbing marker), kept drawn in a texture: a frame copies it and draws only what lies above.
    struct KeptLayer {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::vector<DrawCommand> commands;  // drawn in it, bottom first; none while it is not in use
        Color clear{};
    };
    KeptLayer kept_;
    std::vector<DrawCommand> last_;  // the last picture drawn
    Color lastClear_{};
};

}  // namespace engine::sdl
