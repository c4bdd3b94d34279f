// The player window over SDL: fixed size, painted from one picture.
#include "player/player_window.h"

#include "player/player_buttons.h"

// Returns null for empty input or bytes SDL cannot decode; the freesrc argument of 1 makes SDL
// close the memory stream whether or not decoding succeeds.
SDL_Surface* LoadBmpFromMemory(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr) return nullptr;
    return SDL_LoadBMP_RW(rw, 1);
}

namespace {

// Fills a solid rectangle, mapping the colour through the surface's own pixel format so it works
// for any surface format.
void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(s, &rect, SDL_MapRGB(s->format, r, g, b));
}

// A triangle pointing left (dir -1) or right (dir 1), from horizontal runs.
void Triangle(SDL_Surface* s, int tipX, int centreY, int half, int dir) {
    // Each row is one horizontal run that ends at tipX when dir > 0 and starts there otherwise, so
    // column tipX is a straight side 2*half+1 rows tall and the far point sits half columns away
    // on centreY. For example, half 7 gives 15 rows whose runs grow from 1 pixel to 8 at the
    // centre and shrink again.
    for (int dy = -half; dy <= half; ++dy) {
        const int len = half - (dy < 0 ? -dy : dy) + 1;
        Fill(s, dir > 0 ? tipX - len + 1 : tipX, centreY + dy, len, 1, 30, 30, 40);
    }
}

// The picture with every pixel a square of f x f (SDL's scaled blit can step unevenly).
SDL_Surface* ScaleUp(SDL_Surface* picture, int f) {
    // Converting to 32-bit XRGB first lets each row be read as Uint32 values. The same format for
    // the result means each value can be written back unchanged.
    SDL_Surface* source = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_XRGB8888, 0);
    if (source == nullptr) return nullptr;
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, source->w * f, source->h * f, 32,
                                                         SDL_PIXELFORMAT_XRGB8888);
    if (scaled != nullptr) {
        for (int y = 0; y < source->h; ++y) {
            // Rows are found through pitch, not width, because a surface row may be padded.
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(source->pixels) + y * source->pitch);
            for (int x = 0; x < source->w; ++x) {
                SDL_Rect square{x * f, y * f, f, f};
                SDL_FillRect(scaled, &square, row[x]);
            }
        }
    }
    // The converted copy is only a read buffer; the result is null if either surface could not be
    // made.
    SDL_FreeSurface(source);
    return scaled;
}

}  // namespace

SDL_Surface* MakePlainTitle() {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kTitleWidth, kTitleHeight, 32, SDL_PIXELFORMAT_XRGB8888);
    if (s == nullptr) return nullptr;
    // The top 48 rows form the title band. Four faces 48 pixels wide at x 0, 48, 96 and 144 fill
    // rows 48 to 79, each a lighter body inside a one-pixel darker border. The light top row and
    // left column then overwrite the border on two sides; the tests check this contrast.
    Fill(s, 0, 0, kTitleWidth, 48, 40, 60, 120);
    for (int i = 0; i < 4; ++i) {
        const int x = i * 48;
        Fill(s, x, 48, 48, 32, 128, 128, 128);  // shadowed body
        Fill(s, x + 1, 49, 46, 30, 176, 176, 176);
        Fill(s, x, 48, 48, 1, 240, 240, 240);  // light top row
        Fill(s, x, 48, 1, 32, 240, 240, 240);  // light left column
    }
    // The vertical centre of the face row (48 + 32 / 2); each symbol below is offset into its face
    // by a multiple of 48.
    const int cy = 64;
    Fill(s, 14, cy - 7, 3, 15, 30, 30, 40);  // rewind: bar and two triangles
    Triangle(s, 17, cy, 7, -1);
    Triangle(s, 25, cy, 7, -1);
    Triangle(s, 48 + 30, cy, 8, 1);                 // play
    Fill(s, 96 + 16, cy - 8, 16, 16, 30, 30, 40);   // stop
    Fill(s, 144 + 14, cy - 9, 20, 19, 30, 30, 40);  // open: a disk
    Fill(s, 144 + 18, cy - 9, 12, 6, 210, 210, 210);
    Fill(s, 144 + 17, cy + 2, 14, 7, 240, 240, 240);
    return s;
}

PlayerWindow::~PlayerWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (title_ != nullptr) SDL_FreeSurface(title_);
}

bool PlayerWindow::Create(std::span<const std::uint8_t> titleBmp,
                          std::span<const std::uint8_t> iconBmp, int scale) {
    // A missing or broken TITLE picture falls back to the drawn faces, so the window still has its
    // layout.
    title_ = LoadBmpFromMemory(titleBmp);
    if (title_ == nullptr) title_ = MakePlainTitle();
    scale_ = scale < 1 ? 1 : scale;
    // The scaled copy replaces the decoded picture, which is freed. If scaling fails, title_
    // becomes null and Paint draws only the grey background.
    if (scale_ > 1 && title_ != nullptr) {
        SDL_Surface* scaled = ScaleUp(title_, scale_);
        SDL_FreeSurface(title_);
        title_ = scaled;
    }
    // Outer position (32, 32): the window manager puts the frame there.
    window_ = SDL_CreateWindow("VunoVunoPlayer2", 32, 32, kClientWidth * scale_,
                               kClientHeight * scale_, SDL_WINDOW_SHOWN);
    // On failure title_ stays set; the destructor frees it.
    if (window_ == nullptr) return false;
    // A missing or broken icon is simply skipped.
    if (SDL_Surface* icon = LoadBmpFromMemory(iconBmp)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    return true;
}

void PlayerWindow::Paint() {
    SDL_Surface* client = SDL_GetWindowSurface(window_);
    if (client == nullptr) return;
    // The whole client area is cleared to grey first, so the margins around the picture are light
    // grey.
    SDL_FillRect(client, nullptr, SDL_MapRGB(client->format, 192, 192, 192));
    if (title_ != nullptr) {
        // Both rectangles use scaled sizes because title_ was already enlarged by Create, and the
        // offset (2, 2) grows with it.
        SDL_Rect source{0, 0, kTitleWidth * scale_, kTitleHeight * scale_};
        SDL_Rect target{kTitleLeft * scale_, kTitleTop * scale_, kTitleWidth * scale_,
                        kTitleHeight * scale_};
        SDL_BlitSurface(title_, &source, client, &target);
    }
    SDL_UpdateWindowSurface(window_);
}
