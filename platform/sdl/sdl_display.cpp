// SDL2 presentation of the 8-bit page. Only changed frames are drawn: the changed
// rectangle is converted and scaled in one pass straight into the window's pixels and
// only that rectangle is sent to the screen; with a real GPU, into a texture that the
// GPU scales instead. Every frame, drawn or not, is paced at 60 Hz.
#include "platform/sdl/sdl_display.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "platform/present_path.h"
#include "platform/screen_geometry.h"

namespace {

std::uint64_t NowNs() {
    static const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t ticks = SDL_GetPerformanceCounter();
    return ticks / frequency * 1'000'000'000ull + ticks % frequency * 1'000'000'000ull / frequency;
}

// Whether OpenGL could run on a GPU here: the machine has one (a DRM node, or NVIDIA's
// own device), and an X server lets clients draw on it directly (DRI3 or DRI2; Xvfb
// and other servers without it leave OpenGL to the processor). Asking OpenGL itself
// loads its whole driver stack, which stays resident: only asked once these hold.
bool GpuMayDraw() {
    std::error_code ec;
    bool device = std::filesystem::exists("/dev/nvidiactl", ec);
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        device = device || name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0;
    }
    if (!device) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::string_view(driver) != "x11") return true;
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) return false;
    int opcode = 0, event = 0, error = 0;
    const bool direct = XQueryExtension(x, "DRI3", &opcode, &event, &error) != 0 ||
                        XQueryExtension(x, "DRI2", &opcode, &event, &error) != 0;
    XCloseDisplay(x);
    return direct;
}

// The renderer string of the OpenGL that SDL would draw with, from a hidden probe
// window; empty when there is none. OpenGL is unloaded again with the window.
std::string OpenGlRendererName() {
    constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
    using GlGetString = const unsigned char* (*)(unsigned);
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) return {};
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        auto getString = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
        if (text != nullptr) name = reinterpret_cast<const char*>(text);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

PixelLayout LayoutOf(const SDL_PixelFormat& format) {
    return PixelLayout{format.Rshift, format.Gshift, format.Bshift, format.Amask};
}

bool SameLayout(const PixelLayout& a, const PixelLayout& b) {
    return a.redShift == b.redShift && a.greenShift == b.greenShift && a.blueShift == b.blueShift &&
           a.opaqueBits == b.opaqueBits;
}

}  // namespace

SdlDisplay::~SdlDisplay() {
    Close();
}

bool SdlDisplay::Open(const char* title) {
    Close();
    // The window's pixels are ours to draw; SDL must not put an OpenGL texture behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoUp_ = true;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        desktop.w = kScreenWidth;
        desktop.h = kScreenHeight;
        desktop.refresh_rate = 0;
    }
    const PresentPathChoice choice =
        ChoosePresentPath(SDL_GetHint(SDL_HINT_RENDER_DRIVER), GpuMayDraw(), OpenGlRendererName);
    // Also fills the screen where no window manager resizes full-screen windows.
    window_ = SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h,
                               SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (choice.gpu ? Uint32{SDL_WINDOW_OPENGL} : 0u));
    if (window_ == nullptr) {
        Close();
        return false;
    }
    fullScreen_ = true;
    // Vsync only where the display itself runs at 60 Hz; elsewhere a deadline cap.
    vsync_ = desktop.refresh_rate == 60;
    const bool opened = choice.gpu
                            ? OpenGpu(choice.reason) || OpenSoftware("the GPU renderer failed")
                            : OpenSoftware(choice.reason);
    if (!opened) {
        Close();
        return false;
    }
    SDL_AddEventWatch(WatchEvent, this);
    SDL_ShowCursor(SDL_DISABLE);  // the editor draws its own cursor
    page_.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    lookupValid_ = false;
    repaint_ = true;
    pacer_.Reset();
    vsyncFramesTimed_ = 0;
    vsyncTimingStart_ = 0;
    frameEnd_ = 0;
    frames_ = presents_ = missed_ = 0;
    return true;
}

bool SdlDisplay::OpenGpu(const std::string& reason) {
    const Uint32 flags = SDL_RENDERER_ACCELERATED;
    renderer_ =
        SDL_CreateRenderer(window_, -1, flags | (vsync_ ? Uint32{SDL_RENDERER_PRESENTVSYNC} : 0u));
    if (renderer_ == nullptr && vsync_) {
        vsync_ = false;
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
    }
    if (renderer_ == nullptr) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 kScreenWidth, kScreenHeight);
    if (texture_ == nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    path_ = Path::Gpu;
    if (verbose_) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        std::fprintf(stderr, "editor: screen by the GPU (SDL renderer %s, vsync %s): %s\n",
                     info.name, vsync_ ? "on" : "off", reason.c_str());
    }
    return true;
}

bool SdlDisplay::OpenSoftware(const std::string& reason) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
    vsync_ = false;  // the window's own pixels have no vsync: the deadline cap paces
    path_ = Path::Software;
    if (verbose_) {
        std::fprintf(stderr, "editor: screen by the processor (changed pixels only, %s): %s\n",
                     SDL_GetPixelFormatName(surface->format->format), reason.c_str());
    }
    return true;
}

void SdlDisplay::Close() {
    if (verbose_ && frames_ > 0) {
        std::fprintf(stderr, "editor: %llu frames, %llu presented, %llu missed\n",
                     static_cast<unsigned long long>(frames_),
                     static_cast<unsigned long long>(presents_),
                     static_cast<unsigned long long>(missed_));
        frames_ = 0;
    }
    SDL_DelEventWatch(WatchEvent, this);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    surface_ = nullptr;
    if (videoUp_) {
        SDL_ShowCursor(SDL_ENABLE);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoUp_ = false;
    }
}

// The picture is lost when the window is uncovered, resized or shown again; pointer
// positions arrive in window pixels and are handed on in page coordinates.
int SDLCALL SdlDisplay::WatchEvent(void* self, SDL_Event* event) {
    auto* display = static_cast<SdlDisplay*>(self);
    if (display->window_ == nullptr) return 0;
    const Uint32 id = SDL_GetWindowID(display->window_);
    switch (event->type) {
        case SDL_WINDOWEVENT:
            if (event->window.windowID != id) break;
            switch (event->window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    display->repaint_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (event->motion.windowID == id) {
                display->WindowToLogical(event->motion.x, event->motion.y, event->motion.x,
                                         event->motion.y);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event->button.windowID == id) {
                display->WindowToLogical(event->button.x, event->button.y, event->button.x,
                                         event->button.y);
            }
            break;
        default:
            break;
    }
    return 0;
}

void SdlDisplay::UseLookupFor(const PixelLayout& layout) {
    lookup_ = MakeColourLookup(palette_.data(), layout);
    lookupLayout_ = layout;
    lookupValid_ = true;
}

void SdlDisplay::Present(const std::uint8_t* page, const PaletteEntry* palette256,
                         const PageRect& changed) {
    if (window_ == nullptr) return;
    PageRect region{
        std::clamp(changed.left, 0, kScreenWidth), std::clamp(changed.top, 0, kScreenHeight),
        std::clamp(changed.right, 0, kScreenWidth), std::clamp(changed.bottom, 0, kScreenHeight)};
    if (!std::equal(palette_.begin(), palette_.end(), palette256)) {
        std::copy(palette256, palette256 + palette_.size(), palette_.begin());
        lookupValid_ = false;
        region = kWholePage;
    }
    const auto width = static_cast<std::size_t>(region.right - region.left);
    for (int y = region.top; y < region.bottom && width > 0; ++y) {
        const std::size_t at =
            static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(region.left);
        std::memcpy(page_.data() + at, page + at, width);
    }
    ++presents_;
    if (path_ == Path::Gpu) {
        ShowGpu(region);
        EndFrame(vsync_);
    } else {
        ShowSoftware(region);
        EndFrame(false);
    }
}

void SdlDisplay::KeepFrame() {
    if (window_ == nullptr) return;
    if (!repaint_) {
        EndFrame(false);
        return;
    }
    // The screen lost the picture: show it again as it was.
    if (path_ == Path::Gpu) {
        ShowGpu(PageRect{});
        EndFrame(vsync_);
    } else {
        ShowSoftware(PageRect{});
        EndFrame(false);
    }
}

void SdlDisplay::ShowSoftware(const PageRect& changed) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format->BytesPerPixel != 4) {
        repaint_ = true;  // drawn whole once the window has its pixels again
        return;
    }
    bool whole =
        repaint_ || surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_;
    const PixelLayout layout = LayoutOf(*surface->format);
    if (!lookupValid_ || !SameLayout(layout, lookupLayout_)) {
        UseLookupFor(layout);
        whole = true;
    }
    repaint_ = false;
    surface_ = surface;
    surfaceW_ = surface->w;
    surfaceH_ = surface->h;
    const PixelRect view = LetterboxRect(surface->w, surface->h);
    const int scale = view.w / kScreenWidth;
    // The part of the page the window can show (all of it unless the window is smaller).
    const PageRect visible{std::max(0, -view.x), std::max(0, -view.y),
                           std::min(kScreenWidth, surface->w - view.x),
                           std::min(kScreenHeight, surface->h - view.y)};
    const PageRect wanted = whole ? kWholePage : changed;
    const PageRect region{std::max(wanted.left, visible.left), std::max(wanted.top, visible.top),
                          std::min(wanted.right, visible.right),
                          std::min(wanted.bottom, visible.bottom)};
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        repaint_ = true;
        return;
    }
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    const SDL_Rect target{view.x + region.left * scale, view.y + region.top * scale,
                          (region.right - region.left) * scale,
                          (region.bottom - region.top) * scale};
    if (!region.Empty()) {
        auto* pixels = static_cast<std::uint8_t*>(surface->pixels) +
                       static_cast<std::ptrdiff_t>(target.y) * surface->pitch +
                       static_cast<std::ptrdiff_t>(target.x) * 4;
        ConvertPageRect(page_.data(), lookup_, region, scale, pixels, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else if (!region.Empty()) {
        SDL_UpdateWindowSurfaceRects(window_, &target, 1);
    }
}

void SdlDisplay::ShowGpu(const PageRect& changed) {
    PageRect region = changed;
    if (!lookupValid_) {
        UseLookupFor(kArgb8888Layout);
        region = kWholePage;
    }
    repaint_ = false;
    if (!region.Empty()) {
        const SDL_Rect rect{region.left, region.top, region.right - region.left,
                            region.bottom - region.top};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, &rect, &pixels, &pitch) == 0) {
            ConvertPageRect(page_.data(), lookup_, region, 1, pixels, pitch);
            SDL_UnlockTexture(texture_);
        }
    }
    // The GPU redraws the whole picture: its back buffer holds nothing after a present.
    int ow = 0, oh = 0;
    OutputSize(ow, oh);
    const PixelRect view = LetterboxRect(ow, oh);
    const SDL_Rect target{view.x, view.y, view.w, view.h};
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

// Paces the frame: a present on working vsync has already waited for the screen; any
// other frame sleeps to the deadline.
void SdlDisplay::EndFrame(bool presentedOnVsync) {
    std::uint64_t now = NowNs();
    if (presentedOnVsync) {
        CheckVsyncRate(now);
        if (vsync_) pacer_.SyncTo(now);
    } else {
        vsyncTimingStart_ = 0;  // the probe times only presents that follow each other
        const std::uint64_t deadline = pacer_.NextDeadline(now);
        const std::uint64_t sleepNs = FramePacer::SleepNs(now, deadline);
        if (sleepNs > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(sleepNs));
        while ((now = NowNs()) < deadline) {
        }
    }
    ++frames_;
    if (frameEnd_ != 0 && FramePacer::Missed(now - frameEnd_)) {
        ++missed_;
        // Which frame, and how long it took: the start, the splash and a stall tell apart.
        if (verbose_)
            std::fprintf(stderr, "editor: frame %llu missed its refresh (%.1f ms)\n",
                         static_cast<unsigned long long>(frames_),
                         static_cast<double>(now - frameEnd_) / 1e6);
    }
    frameEnd_ = now;
}

// Some "60 Hz" outputs (Xvfb among them) flip at other rates: time the first presents
// that follow each other and fall back to the deadline cap when vsync is not 60 Hz within
// 1 %. The median period is used, so a slow frame of the program itself does not count.
void SdlDisplay::CheckVsyncRate(std::uint64_t now) {
    if (vsyncFramesTimed_ < 0) return;  // already decided
    if (vsyncTimingStart_ != 0)
        vsyncPeriods_[static_cast<std::size_t>(vsyncFramesTimed_++)] = now - vsyncTimingStart_;
    vsyncTimingStart_ = now;
    if (vsyncFramesTimed_ < kVsyncProbeFrames) return;
    vsyncFramesTimed_ = -1;
    std::sort(vsyncPeriods_.begin(), vsyncPeriods_.end());
    const double hz = 1e9 / static_cast<double>(vsyncPeriods_[kVsyncProbeFrames / 2]);
    if (std::fabs(hz - 60.0) <= 0.6) return;
    SDL_RenderSetVSync(renderer_, 0);
    vsync_ = false;
    pacer_.Reset();
    if (verbose_)
        std::fprintf(stderr, "editor: vsync runs at %.1f Hz, paced to 60 Hz instead\n", hz);
}

void SdlDisplay::SetFullScreen(bool on) {
    if (window_ == nullptr || on == fullScreen_) return;
    if (on) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable);
        const ScreenPoint size = WindowedSize(usable.w, usable.h);
        SDL_SetWindowSize(window_, size.x, size.y);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    fullScreen_ = on;
    repaint_ = true;
    pacer_.Reset();
}

void SdlDisplay::LeaveFullScreen() {
    SetFullScreen(false);
}

void SdlDisplay::ToggleFullScreen() {
    SetFullScreen(!fullScreen_);
}

void SdlDisplay::OutputSize(int& w, int& h) const {
    w = kScreenWidth;
    h = kScreenHeight;
    if (renderer_ != nullptr) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    } else if (window_ != nullptr) {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    }
}

void SdlDisplay::WindowToLogical(int wx, int wy, int& lx, int& ly) const {
    int ww = kScreenWidth, wh = kScreenHeight, ow = kScreenWidth, oh = kScreenHeight;
    if (window_ != nullptr) SDL_GetWindowSize(window_, &ww, &wh);
    OutputSize(ow, oh);
    const ScreenPoint p = ::WindowToLogical(wx, wy, ww, wh, ow, oh);
    lx = p.x;
    ly = p.y;
}

void SdlDisplay::LogicalToWindow(int lx, int ly, int& wx, int& wy) const {
    int ww = kScreenWidth, wh = kScreenHeight, ow = kScreenWidth, oh = kScreenHeight;
    if (window_ != nullptr) SDL_GetWindowSize(window_, &ww, &wh);
    OutputSize(ow, oh);
    const ScreenPoint p = ::LogicalToWindow(lx, ly, ww, wh, ow, oh);
    wx = p.x;
    wy = p.y;
}
