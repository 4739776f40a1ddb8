// iconpng: renders the program's SVG icon at the sizes desktop icon themes ask for.
//
//   iconpng ICON.svg OUT_DIR NAME SIZE...
//
// writes OUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for each SIZE, with the same SVG reader the game uses.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: iconpng ICON.svg OUT_DIR NAME SIZE...\n");
        return 2;
    }
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "iconpng: size %s is out of range\n", argv[i]);
            return 2;
        }
        SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
        if (!in) {
            std::fprintf(stderr, "iconpng: cannot open %s: %s\n", argv[1], SDL_GetError());
            return 1;
        }
        SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
        SDL_RWclose(in);
        if (!picture) {
            std::fprintf(stderr, "iconpng: cannot read %s: %s\n", argv[1], IMG_GetError());
            return 1;
        }
        const std::string dir = std::string(argv[2]) + "/" + argv[i] + "x" + argv[i] + "/apps";
        std::filesystem::create_directories(dir);
        const std::string out = dir + "/" + argv[3] + ".png";
        const int rc = IMG_SavePNG(picture, out.c_str());
        SDL_FreeSurface(picture);
        if (rc != 0) {
            std::fprintf(stderr, "iconpng: cannot write %s: %s\n", out.c_str(), IMG_GetError());
            return 1;
        }
    }
    return 0;
}
