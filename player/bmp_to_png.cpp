// Build-time helper: turns the player's BMP icon into the PNG that desktop menus show.
//   bmp_to_png IN.bmp OUT.png
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/png_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bmp_to_png IN.bmp OUT.png\n");
        return 2;
    }
    SDL_Surface* loaded = SDL_LoadBMP(argv[1]);
    if (loaded == nullptr) {
        std::fprintf(stderr, "bmp_to_png: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // R,G,B,A bytes
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return 1;
    const int w = rgba->w, h = rgba->h;
    auto pixel = [rgba](int x, int y) {
        return static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + 4 * x;
    };
    // A picture without its own transparency uses pure black as the transparent colour.
    bool hasAlpha = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) hasAlpha = hasAlpha || pixel(x, y)[3] != 255;
    }
    RgbaPicture picture{w, h, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = pixel(x, y);
            const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
            const std::uint8_t alpha = hasAlpha ? p[3] : (black ? 0 : 255);
            picture.rgba.insert(picture.rgba.end(), {p[0], p[1], p[2], alpha});
        }
    }
    SDL_FreeSurface(rgba);
    const std::vector<std::uint8_t> png = EncodePng(picture);
    if (png.empty() || !WriteFileBytes(argv[2], png)) {
        std::fprintf(stderr, "bmp_to_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
