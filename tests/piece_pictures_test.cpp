// The pieces as a phone shows them: drawn by the game's own rasteriser and shrunk to a third (a
// cell on a small phone), every special must differ plainly from the plain cookie of its colour
// inside the piece, where a player looks for its mark.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The picture at a third of its size (3 x 3 pixels averaged), RGB per pixel; empty when unreadable.
std::vector<float> PhoneSized(const std::string& path, int& side) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return {};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return {};
    side = s->w / 3;
    std::vector<float> out(static_cast<size_t>(side * side * 3), 0.0f);
    for (int y = 0; y < side * 3 && y < s->h; ++y)
        for (int x = 0; x < side * 3; ++x) {
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            const float a = p[3] / 255.0f;  // over white, as on the light tiles
            for (int k = 0; k < 3; ++k)
                out[static_cast<size_t>(((y / 3) * side + x / 3) * 3 + k)] += (p[k] * a + 255 * (1 - a)) / 9.0f;
        }
    SDL_FreeSurface(s);
    return out;
}

}  // namespace

TEST(PiecePictures, EverySpecialStandsOutFromItsPlainCookieAtPhoneSize) {
    const std::string root = std::string(BAKESHOP_ASSETS_GEN_DIR) + "/Sprites/Cookies/";
    // The smallest difference allowed: the mean per channel over the inner part of the piece.
    // A bomb marked only by a light ring (much like a plain cookie's icing line) stayed under it.
    constexpr float kLeast = 32;
    for (const char* colour : {"blue", "green", "orange", "purple", "red", "yellow"}) {
        int side = 0, sideSpecial = 0;
        const std::vector<float> plain = PhoneSized(root + colour + ".svg", side);
        ASSERT_FALSE(plain.empty()) << colour << ": " << IMG_GetError();
        for (const char* mark : {"_column_breaker", "_row_breaker", "_bomb_breaker", "_x_breaker"}) {
            const std::string name = std::string(colour) + mark;
            const std::vector<float> special = PhoneSized(root + name + ".svg", sideSpecial);
            ASSERT_EQ(sideSpecial, side) << name;
            // Inside a circle of 0.55 of the half side round the middle: the mark, not the outline.
            double sum = 0;
            int n = 0;
            const float c = side / 2.0f, r = side * 0.5f * 0.55f;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    if (std::hypot(x + 0.5f - c, y + 0.5f - c) > r) continue;
                    double d = 0;
                    for (int k = 0; k < 3; ++k) {
                        const size_t i = static_cast<size_t>((y * side + x) * 3 + k);
                        d += std::fabs(special[i] - plain[i]);
                    }
                    sum += d;
                    n += 3;
                }
            const double mean = n ? sum / n : 0;
            EXPECT_GE(mean, kLeast) << name << " looks too much like the plain " << colour << " cookie";
        }
    }
}
