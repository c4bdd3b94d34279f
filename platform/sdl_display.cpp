// SDL2 presentation of the 8-bit page: INDEX8 surface + palette blitted into an
// ARGB8888 streaming texture, scaled by whole factors, paced at 60 Hz.
#include "platform/sdl_display.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/screen_geometry.h"

namespace {

// Splits the ticks into whole seconds and a remainder, so ticks × 10^9 never overflows 64 bits. At
// 10 MHz, 25,000,000 ticks give 2 × 10^9 + 5,000,000 × 10^9 / 10^7 = 2.5 × 10^9 ns. The frequency
// is read once on the first call.
std::uint64_t NowNs() {
    static const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t ticks = SDL_GetPerformanceCounter();
    return ticks / frequency * 1'000'000'000ull + ticks % frequency * 1'000'000'000ull / frequency;
}

}  // namespace

SdlDisplay::~SdlDisplay() { Close(); }

bool SdlDisplay::Open(const char* title) {
    // Reopening first frees whatever an earlier Open made.
    Close();
    // A 640 x 480 page needs no GPU: the software renderer over a plain framebuffer keeps
    // the program small (a GL renderer loads a whole driver stack, about 60 MB under Mesa).
    // Environment settings still take precedence.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Set as soon as the subsystem is up, so every later failure path's Close quits it again.
    videoUp_ = true;
    SDL_DisplayMode desktop{};
    // Without a desktop mode the window gets the page size. A refresh rate of 0 rules out vsync.
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        desktop.w = kScreenWidth;
        desktop.h = kScreenHeight;
        desktop.refresh_rate = 0;
    }
    // Also fills the screen where no window manager resizes full-screen windows.
    window_ = SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h,
                               SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        Close();
        return false;
    }
    fullScreen_ = true;
    // Vsync only where the display itself runs at 60 Hz; elsewhere a deadline cap.
    vsync_ = desktop.refresh_rate == 60;
    // Tries the vsync renderer first, then any renderer without vsync, then SDL's software
    // renderer. vsync_ is cleared when the vsync attempt fails, so pacing falls back to deadlines.
    renderer_ = SDL_CreateRenderer(window_, -1, vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (renderer_ == nullptr && vsync_) {
        vsync_ = false;
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
    }
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        Close();
        return false;
    }
    // The logical size with integer scale makes SDL draw the page at whole factors, centred with
    // bars around it.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
    // The INDEX8 surface carries the palette, so a blit into the texture's ARGB memory does the
    // lookup.
    page_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 8,
                                           SDL_PIXELFORMAT_INDEX8);
    if (texture_ == nullptr || page_ == nullptr) {
        Close();
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);  // the editor draws its own cursor
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Shows black at once, before the first page arrives.
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    // A fresh Open uploads the palette on the first Present and restarts both pacing and the vsync
    // probe.
    paletteSet_ = false;
    pacer_.Reset();
    vsyncFramesTimed_ = 0;
    return true;
}

void SdlDisplay::Close() {
    if (page_ != nullptr) SDL_FreeSurface(page_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    page_ = nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoUp_) {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoUp_ = false;
    }
}

void SdlDisplay::Present(const std::uint8_t* page, const PaletteEntry* palette256) {
    if (renderer_ == nullptr) return;
    // The palette is uploaded only on the first frame or when any byte of the 256 entries has
    // changed since the last upload.
    if (!paletteSet_ || std::memcmp(shownPalette_.data(), palette256, sizeof shownPalette_) != 0) {
        std::memcpy(shownPalette_.data(), palette256, sizeof shownPalette_);
        SDL_Color colors[256];
        for (int i = 0; i < 256; ++i) {
            // Alpha is forced opaque; the fourth byte of each PaletteEntry is not used.
            colors[i] = {palette256[i].red, palette256[i].green, palette256[i].blue, 255};
        }
        SDL_SetPaletteColors(page_->format->palette, colors, 0, 256);
        paletteSet_ = true;
    }
    auto* rows = static_cast<std::uint8_t*>(page_->pixels);
    // Copies row by row because the surface's pitch may be wider than 640 bytes.
    for (int y = 0; y < kScreenHeight; ++y) {
        std::memcpy(rows + y * page_->pitch, page + y * kScreenWidth, kScreenWidth);
    }
    void* pixels = nullptr;
    int pitch = 0;
    // If the lock fails, the texture keeps its previous contents and that frame is shown again.
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        // Wraps the locked texture memory as a surface without copying it, so the blit converts
        // straight into the texture.
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels, kScreenWidth, kScreenHeight, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        if (target != nullptr) {
            SDL_BlitSurface(page_, nullptr, target, nullptr);
            SDL_FreeSurface(target);
        }
        SDL_UnlockTexture(texture_);
    }
    // Clearing each frame keeps the bars around the scaled page black.
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    if (vsync_) {
        CheckVsyncRate();
    } else {
        WaitForDeadline();
    }
}

// Some "60 Hz" outputs (Xvfb among them) flip at other rates: time the first frames
// and fall back to the deadline cap when vsync is not 60 Hz within 1 %. The median
// period is used, so a slow frame of the program itself does not count.
void SdlDisplay::CheckVsyncRate() {
    // The first call only records a start time. Calls 2 to 31 store the 30 periods, and call 31
    // makes the decision.
    if (vsyncFramesTimed_ < 0) return;  // already decided
    const std::uint64_t now = NowNs();
    if (vsyncFramesTimed_ > 0) vsyncPeriods_[vsyncFramesTimed_ - 1] = now - vsyncTimingStart_;
    vsyncTimingStart_ = now;
    if (++vsyncFramesTimed_ <= kVsyncProbeFrames) return;
    vsyncFramesTimed_ = -1;
    std::sort(vsyncPeriods_.begin(), vsyncPeriods_.end());
    // The median is element 15 of the 30 sorted periods; 1 % of 60 Hz is 0.6 Hz. A median of 16.95
    // ms gives about 59.0 Hz, which turns vsync off.
    const double hz = 1e9 / static_cast<double>(vsyncPeriods_[kVsyncProbeFrames / 2]);
    if (std::fabs(hz - 60.0) <= 0.6) return;
    SDL_RenderSetVSync(renderer_, 0);
    vsync_ = false;
    // The pacer restarts so the first deadline counts from now, not from an old frame.
    pacer_.Reset();
}

void SdlDisplay::WaitForDeadline() {
    // Sleeps the whole milliseconds FramePacer::SleepMs allows. It then spins for the rest, so the
    // return lands on the nanosecond deadline.
    const std::uint64_t deadline = pacer_.NextDeadline(NowNs());
    const std::uint32_t sleepMs = FramePacer::SleepMs(NowNs(), deadline);
    if (sleepMs > 0) SDL_Delay(sleepMs);
    while (NowNs() < deadline) {
    }
}

void SdlDisplay::SetFullScreen(bool on) {
    // Does nothing without a window or when the mode is already the one asked for.
    if (window_ == nullptr || on == fullScreen_) return;
    if (on) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        // The page size is the starting value of the usable area passed on to WindowedSize.
        SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable);
        const ScreenPoint size = WindowedSize(usable.w, usable.h);
        SDL_SetWindowSize(window_, size.x, size.y);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    fullScreen_ = on;
    // A mode change can stall a frame, so pacing restarts from the next Present.
    pacer_.Reset();
}

void SdlDisplay::LeaveFullScreen() { SetFullScreen(false); }

void SdlDisplay::ToggleFullScreen() { SetFullScreen(!fullScreen_); }

// Passes both the window size and the renderer's output size, which differ on high-DPI displays.
// The page size stands in for either when there is no window or no renderer.
void SdlDisplay::WindowToLogical(int wx, int wy, int& lx, int& ly) const {
    int ww = kScreenWidth, wh = kScreenHeight, ow = kScreenWidth, oh = kScreenHeight;
    if (window_ != nullptr) SDL_GetWindowSize(window_, &ww, &wh);
    if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const ScreenPoint p = ::WindowToLogical(wx, wy, ww, wh, ow, oh);
    lx = p.x;
    ly = p.y;
}

void SdlDisplay::LogicalToWindow(int lx, int ly, int& wx, int& wy) const {
    int ww = kScreenWidth, wh = kScreenHeight, ow = kScreenWidth, oh = kScreenHeight;
    if (window_ != nullptr) SDL_GetWindowSize(window_, &ww, &wh);
    if (renderer_ != nullptr) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const ScreenPoint p = ::LogicalToWindow(lx, ly, ww, wh, ow, oh);
    wx = p.x;
    wy = p.y;
}
