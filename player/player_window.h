// The player's small fixed window: the "TITLE" picture at client (2, 2) on light grey,
// with the "ICON" picture as the window icon.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

class PlayerWindow {
  public:
    PlayerWindow() = default;
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;
    ~PlayerWindow();

    // Decodes the pictures (BMP files; an empty or broken one gives a plain face and no
    // icon) and creates the window at (32, 32), its client area `scale` times 196 x 84 with
    // every picture pixel a square of scale x scale. False when the window cannot be made.
    bool Create(std::span<const std::uint8_t> titleBmp, std::span<const std::uint8_t> iconBmp,
                int scale = 1);
    void Paint();
    int Scale() const { return scale_; }
    SDL_Window* Window() const { return window_; }
    std::uint32_t Id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

  private:
    SDL_Surface* title_ = nullptr;
    SDL_Window* window_ = nullptr;
    int scale_ = 1;
};

// An SDL surface from a BMP file in memory, or null.
SDL_Surface* LoadBmpFromMemory(std::span<const std::uint8_t> bytes);

// Draws plain button faces and a title band into a 192 x 80 surface, for builds
// without the artwork.
SDL_Surface* MakePlainTitle();
