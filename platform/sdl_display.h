// The editor's screen: a full-screen window showing the 640 x 480 8-bit page at the
// largest whole scale, centred on black, 60 frames per second on any display.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/display_out.h"
#include "platform/frame_pacer.h"

class SdlDisplay : public DisplayOut {
public:
    SdlDisplay() = default;
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;
    ~SdlDisplay() override;

    // Creates the window (full screen at the desktop's size at (0, 0)), the renderer and
    // the page conversion. False when any of them cannot be made; nothing stays open then.
    bool Open(const char* title);
    void Close();

    void Present(const std::uint8_t* page, const PaletteEntry* palette256) override;
    void LeaveFullScreen() override;
    // Alt+Enter: between full screen and a window.
    void ToggleFullScreen();

    bool FullScreen() const { return fullScreen_; }
    SDL_Window* Window() const { return window_; }
    // Window coordinates to the logical page and back (pointer handling).
    void WindowToLogical(int wx, int wy, int& lx, int& ly) const;
    void LogicalToWindow(int lx, int ly, int& wx, int& wy) const;

private:
    void SetFullScreen(bool on);
    void WaitForDeadline();
    void CheckVsyncRate();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Surface* page_ = nullptr;          // INDEX8 with its own SDL_Palette
    std::array<PaletteEntry, 256> shownPalette_{};
    bool paletteSet_ = false;
    bool fullScreen_ = true;
    bool vsync_ = false;
    static constexpr int kVsyncProbeFrames = 30;
    int vsyncFramesTimed_ = 0;                // -1 once decided
    std::uint64_t vsyncTimingStart_ = 0;      // time of the previous present
    std::array<std::uint64_t, kVsyncProbeFrames> vsyncPeriods_{};
    FramePacer pacer_;
    bool videoUp_ = false;
};
