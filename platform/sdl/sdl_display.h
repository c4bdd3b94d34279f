// The editor's screen: a full-screen window showing the 640 x 480 8-bit page at the
// largest whole scale, centred on black, 60 frames per second on any display.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_out.h"
#include "platform/frame_pacer.h"
#include "platform/page_conversion.h"

class SdlDisplay : public DisplayOut {
  public:
    // How changed frames reach the screen.
    enum class Path {
        Software,  // converted and scaled by the processor into the window's own pixels
        Gpu,       // converted into a texture that SDL's accelerated renderer scales
    };

    SdlDisplay() = default;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;
    ~SdlDisplay() override;

    // Creates the window (full screen at the desktop's size at (0, 0)) and the way to
    // show pages on it. False when they cannot be made; nothing stays open then.
    bool Open(const char* title);
    void Close();
    // Standard error hears which path was chosen and why, and at Close how many frames
    // were shown, presented and missed.
    void SetVerbose(bool verbose) { verbose_ = verbose; }

    void Present(const std::uint8_t* page, const PaletteEntry* palette256,
                 const PageRect& changed) override;
    void KeepFrame() override;
    void LeaveFullScreen() override;
    // Alt+Enter: between full screen and a window.
    void ToggleFullScreen();

    bool FullScreen() const { return fullScreen_; }
    Path ChosenPath() const { return path_; }
    SDL_Window* Window() const { return window_; }
    // Window coordinates to the logical page and back (pointer handling).
    void WindowToLogical(int wx, int wy, int& lx, int& ly) const;
    void LogicalToWindow(int lx, int ly, int& wx, int& wy) const;

  private:
    static int SDLCALL WatchEvent(void* self, SDL_Event* event);
    bool OpenGpu(const std::string& reason);
    bool OpenSoftware(const std::string& reason);
    void OutputSize(int& w, int& h) const;
    void UseLookupFor(const PixelLayout& layout);
    void ShowSoftware(const PageRect& changed);
    void ShowGpu(const PageRect& changed);
    void EndFrame(bool presentedOnVsync);
    void SetFullScreen(bool on);
    void CheckVsyncRate(std::uint64_t now);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // the GPU path only
    SDL_Texture* texture_ = nullptr;    // the GPU path only: the page at scale 1
    Path path_ = Path::Software;
    std::vector<std::uint8_t> page_;  // the page on screen, for repainting it whole
    std::array<PaletteEntry, 256> palette_{};
    ColourLookup lookup_{};
    PixelLayout lookupLayout_{};
    bool lookupValid_ = false;
    SDL_Surface* surface_ = nullptr;  // the window's pixels the page was last drawn into
    int surfaceW_ = 0, surfaceH_ = 0;
    bool repaint_ = false;  // the window lost its picture (set by WatchEvent
                            // on the thread that pumps the window's events)
    bool fullScreen_ = true;
    bool vsync_ = false;
    static constexpr int kVsyncProbeFrames = 30;
    int vsyncFramesTimed_ = 0;            // -1 once decided
    std::uint64_t vsyncTimingStart_ = 0;  // end of the previous present, 0: none just before
    std::array<std::uint64_t, kVsyncProbeFrames> vsyncPeriods_{};
    FramePacer pacer_;
    bool videoUp_ = false;
    bool verbose_ = false;
    std::uint64_t frameEnd_ = 0;  // end of the previous frame
    std::uint64_t frames_ = 0, presents_ = 0, missed_ = 0;
};
