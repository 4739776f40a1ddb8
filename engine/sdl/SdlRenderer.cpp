/*
 * Turns a frame's list of draw commands into pixels through an SDL renderer, either a window's or
 * one that draws into a memory surface. Sprites are rasterised from SVG and texts from a font, and
 * both stay cached as textures, so a command usually costs a lookup and a copy. Render compares
 * the list with the previous one and keeps the unchanged bottom of the picture in a target
 * texture, so that later frames draw just what lies above it. A frame counter, advanced by Render,
 * also decides which text textures are old enough to drop. Every cached texture belongs to the SDL
 * renderer and has to go before it does.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/sdl/Backends.h"

namespace engine::sdl {

namespace {
// Rounds to nearest, so 0.5 becomes 128; values outside 0 to 1 are clamped first, which keeps the
// cast in range.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// Rasterisation sizes step by about 1.5x so a scale tween re-rasterises a few times, not every frame.
int Bucket(float px) {
    // Steps alternate between 3/2 and 4/3: 8, 12, 16, 24, 32, 48, 64, 96, 128 and so on, ending
    // exactly at 4096. A side of 100 px gets 128, and zero or negative sizes get 8.
    int b = 8;
    while (b < px && b < 4096) b = (b % 3 == 0) ? b / 3 * 4 : b / 2 * 3;
    return b;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {
    // The window platform starts SDL_ttf before it makes a renderer, but the off-screen path does
    // not, so it is started here when needed.
    if (!TTF_WasInit()) TTF_Init();
    fontFile_ = FindInterfaceFont(fontIndex_);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [k, t] : sprites_) SDL_DestroyTexture(t);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    if (kept_.texture) SDL_DestroyTexture(kept_.texture);
    // A surface marks the off-screen case, where this object owns both the renderer and the
    // surface. Without one the renderer belongs to the window platform, which destroys it after
    // this object.
    if (surface_) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
}

// The outline width is set on the font object itself, so each pair of size and outline gets its
// own. A failed open is stored as null too and is not tried again.
TTF_Font* SdlRenderer::Font(int size, int outline) {
    auto key = std::make_pair(size, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = fontFile_.empty() ? nullptr : TTF_OpenFontIndex(fontFile_.c_str(), size, fontIndex_);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

SDL_Texture* SdlRenderer::SpriteTexture(const Sprite& sprite, float w, float h) {
    // Keep the picture's aspect ratio; pick the bucket from the larger side.
    float aspect = sprite.height > 0 ? sprite.width / sprite.height : 1;
    int bw, bh;
    // The larger drawn side picks the bucket and the other follows from the picture's own shape: a
    // 200 by 100 picture drawn at 100 by 50 is rasterised at 128 by 64. The draw call scales it to
    // the final size.
    if (w >= h) {
        bw = Bucket(w);
        bh = std::max(1, static_cast<int>(std::lround(bw / aspect)));
    } else {
        bh = Bucket(h);
        bw = std::max(1, static_cast<int>(std::lround(bh * aspect)));
    }
    auto key = std::make_tuple(sprite.file, bw, bh);
    auto it = sprites_.find(key);
    if (it != sprites_.end()) return it->second;
    SDL_Texture* texture = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(sprite.file.c_str(), "rb")) {
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, bw, bh);
        SDL_RWclose(rw);
        if (s) {
            texture = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
            if (texture) {
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            }
        } else {
            Log::Info("sprite ", sprite.file, ": ", IMG_GetError());
        }
    }
    // Failures are cached as null as well, so a bad file is read and logged once per size rather
    // than on every frame.
    sprites_[key] = texture;
    return texture;
}

SDL_Texture* SdlRenderer::TextTexture(const DrawText& t, int& w, int& h) {
    int size = std::max(4, static_cast<int>(std::lround(t.size)));
    const int box = t.maxWidth > 0 ? static_cast<int>(t.maxWidth) : 0;
    char key[112];
    // The key holds the size asked for, before any shrinking, so a hit skips the fitting work.
    // Text alpha is left out because DrawOne applies it to the finished texture, which lets a
    // fading label reuse one. Height counts just for wrapped text, hence the -1 otherwise.
    std::snprintf(key, sizeof key, "|%d|%d|%d|%02x%02x%02x|%02x%02x%02x|%d|", size, box, t.wrap ? static_cast<int>(t.maxHeight) : -1, Byte(t.color.r), Byte(t.color.g),
                  Byte(t.color.b), Byte(t.outline.r), Byte(t.outline.g), Byte(t.outline.b), t.outline.a > 0 ? 1 : 0);
    std::string k = t.text + key;
    auto it = texts_.find(k);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        w = it->second.w;
        h = it->second.h;
        return it->second.texture;
    }
    // A text wider than its box (a longer language, a large number) shrinks to fit it; one that
    // wraps breaks into lines first.
    std::string shown = t.text;
    if (t.wrap && box > 0) {
        WrappedText wrapped = WrapToBox(*this, t.text, static_cast<float>(size), static_cast<float>(box), t.maxHeight);
        shown = std::move(wrapped.lines);
        size = static_cast<int>(wrapped.sizePx);
    } else {
        size = static_cast<int>(FittedTextSize(*this, t.text, static_cast<float>(size), static_cast<float>(box)));
    }
    // Taken from the fitted size, so the outline thins along with shrunken text: 42 px gives 3,
    // and anything below 28 gives 1.
    int outline = t.outline.a > 0 ? std::max(1, size / 14) : 0;
    TTF_Font* font = Font(size, 0);
    if (!font) return nullptr;
    SDL_Color fg{Byte(t.color.r), Byte(t.color.g), Byte(t.color.b), 255};
    // A text with line breaks is set as centred lines.
    const bool lines = shown.find('\n') != std::string::npos;
    auto render = [lines](TTF_Font* f, const std::string& s, SDL_Color c) {
        if (!lines) return TTF_RenderUTF8_Blended(f, s.c_str(), c);
        TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
        return TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), c, 0);
    };
    SDL_Surface* text = render(font, shown, fg);
    if (!text) return nullptr;
    SDL_Surface* final = text;
    if (outline > 0) {
        if (TTF_Font* of = Font(size, outline)) {
            SDL_Color oc{Byte(t.outline.r), Byte(t.outline.g), Byte(t.outline.b), 255};
            if (SDL_Surface* back = render(of, shown, oc)) {
                // The outlined rendering is larger by the outline width on each side, so this
                // offset centres the fill on it. If the outline cannot be made, the plain text is
                // used.
                SDL_Rect dst{outline, outline, text->w, text->h};
                SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(text, nullptr, back, &dst);
                SDL_FreeSurface(text);
                final = back;
            }
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, final);
    w = final->w;
    h = final->h;
    SDL_FreeSurface(final);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Labels that count up (scores) make many textures: drop ones unused for a while.
    if (texts_.size() > 512) {
        for (auto i = texts_.begin(); i != texts_.end();) {
            // Age is counted in Render calls. Textures used in the current frame have age 0 and so
            // survive.
            if (frame_ - i->second.lastUsed > 120) {
                SDL_DestroyTexture(i->second.texture);
                i = texts_.erase(i);
            } else {
                ++i;
            }
        }
    }
    texts_[k] = {texture, w, h, frame_};
    return texture;
}

float SdlRenderer::MeasureText(const std::string& text, float sizePx) {
    // Rounds and limits the size as TextTexture does, so measuring and drawing use the same font.
    // With no font the width is 0.
    TTF_Font* f = Font(std::max(4, static_cast<int>(std::lround(sizePx))), 0);
    int w = 0, h = 0;
    if (f) TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return static_cast<float>(w);
}

void SdlRenderer::DrawOne(const DrawSprite& s) {
    if (!s.sprite || s.w < 0.5f || s.h < 0.5f || s.color.a <= 0 || s.fill <= 0) return;
    SDL_Texture* tex = SpriteTexture(*s.sprite, s.w, s.h);
    if (!tex) return;
    int tw, th;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // The texture is shared by all commands with the same file and size, so tint and alpha must be
    // set on each draw or the last user's would remain.
    SDL_SetTextureColorMod(tex, Byte(s.color.r), Byte(s.color.g), Byte(s.color.b));
    SDL_SetTextureAlphaMod(tex, Byte(s.color.a));
    float fill = Clamp01(s.fill);
    // A partly filled sprite shows the left part of its texture at unchanged scale: fill 0.25 of a
    // 128 px texture copies 32 px into a quarter of the width.
    SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(tw * fill))), th};
    // Whole pixels all round, as a software blit cuts them: a picture kept in a texture then
    // comes out of it the same as drawn straight on the screen.
    SDL_FRect dst{SpriteLeft(s), SpriteTop(s), OnPixels(s.w * fill), OnPixels(s.h)};
    // Half the full size, not the filled part, so a partly filled sprite turns about the same
    // point as a full one.
    SDL_FPoint centre{s.w / 2, s.h / 2};
    if (s.clip) {
        // Both edges are rounded and then subtracted, so adjoining clips meet without a gap: x
        // 10.4 and width 10.4 give edges 10 and 21, width 11, where rounding the width alone would
        // give 10.
        SDL_Rect clip{static_cast<int>(std::lround(s.clipX)), static_cast<int>(std::lround(s.clipY)),
                      static_cast<int>(std::lround(s.clipX + s.clipW)) - static_cast<int>(std::lround(s.clipX)),
                      static_cast<int>(std::lround(s.clipY + s.clipH)) - static_cast<int>(std::lround(s.clipY))};
        SDL_RenderSetClipRect(renderer_, &clip);
    }
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, s.angle, &centre, s.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    if (s.clip) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::DrawOne(const DrawText& t) {
    if (t.color.a <= 0) return;
    int w = 0, h = 0;
    SDL_Texture* tex = TextTexture(t, w, h);
    if (!tex) return;
    SDL_SetTextureAlphaMod(tex, Byte(t.color.a));
    SDL_FRect dst{TextLeft(t, w), TextTop(t, h), static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

void SdlRenderer::Draw(const DrawCommand& c) {
    switch (c.kind) {
        case DrawCommand::Kind::Sprite: DrawOne(c.sprite); break;
        case DrawCommand::Kind::Text: DrawOne(c.text); break;
        case DrawCommand::Kind::Rect: {
            SDL_SetRenderDrawColor(renderer_, Byte(c.rect.color.r), Byte(c.rect.color.g), Byte(c.rect.color.b),
                                   Byte(c.rect.color.a));
            // A software fill is at least a pixel wide and high.
            SDL_FRect r{OnPixels(c.rect.x), OnPixels(c.rect.y), std::max(OnPixels(c.rect.w), 1.0f),
                        std::max(OnPixels(c.rect.h), 1.0f)};
            SDL_RenderFillRectF(renderer_, &r);
            break;
        }
    }
}

// Draws the first `count` commands into the kept texture and remembers them for comparison. On
// false nothing usable is kept and the caller draws the whole picture.
bool SdlRenderer::KeepLayer(const std::vector<DrawCommand>& commands, size_t count, Color clear, int w, int h) {
    if (kept_.texture && (kept_.w != w || kept_.h != h)) Forget();
    if (!kept_.texture) {
        kept_.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!kept_.texture) return false;
        kept_.w = w, kept_.h = h;
        // The copy replaces what is on the target instead of blending, which matters because
        // Render does not clear before copying the layer.
        SDL_SetTextureBlendMode(kept_.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(kept_.texture, SDL_ScaleModeNearest);
    }
    if (SDL_SetRenderTarget(renderer_, kept_.texture) != 0) {
        Forget();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
    SDL_RenderClear(renderer_);
    for (size_t i = 0; i < count; ++i) Draw(commands[i]);
    // Back to the normal target, or the rest of the frame would be drawn into the layer.
    SDL_SetRenderTarget(renderer_, nullptr);
    kept_.commands.assign(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(count));
    kept_.clear = clear;
    return true;
}

// Drops the last list too, so the next Render draws everything afresh instead of relying on pixels
// that may be lost.
void SdlRenderer::Forget() {
    if (kept_.texture) SDL_DestroyTexture(kept_.texture);
    kept_ = {};
    last_.clear();
}

void SdlRenderer::Render(const std::vector<DrawCommand>& commands, Color clear) {
    ++frame_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // What the kept layer holds may be copied whole while it is still the bottom of the picture;
    // otherwise the bottom this picture shares with the last one becomes the kept layer.
    size_t start = 0;
    // The empty check matters: an empty list would match any picture, and a new layer would then
    // never be built.
    const bool keptStill = !kept_.commands.empty() && kept_.clear == clear && kept_.w == w && kept_.h == h &&
                           SamePictureUpTo(kept_.commands, commands) == kept_.commands.size();
    if (keptStill) {
        start = kept_.commands.size();
    } else if (const size_t shared = SamePictureUpTo(last_, commands);
               shared > 0 && clear == lastClear_ && SDL_RenderTargetSupported(renderer_) &&
               KeepLayer(commands, shared, clear, w, h)) {
        start = shared;
    } else {
        // The texture stays for reuse, but the empty list marks its content as out of date.
        kept_.commands.clear();
    }
    if (start > 0) {
        SDL_RenderCopy(renderer_, kept_.texture, nullptr, nullptr);
    } else {
        SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (size_t i = start; i < commands.size(); ++i) Draw(commands[i]);
    last_ = commands;
    lastClear_ = clear;
}

bool SdlRenderer::SavePng(const std::string& file) {
    // The off-screen renderer's pixels are already in the surface. A window's must be read back,
    // which has to happen before Present, as the back buffer is undefined afterwards.
    if (surface_) return IMG_SavePNG(surface_, file.c_str()) == 0;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, file.c_str()) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

std::unique_ptr<Renderer> CreateOffscreenRenderer(int width, int height, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        error = SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // Passing the surface hands over ownership of both objects; until here a failure has to free
    // the surface itself.
    return std::make_unique<SdlRenderer>(r, surface);
}

}  // namespace engine::sdl
