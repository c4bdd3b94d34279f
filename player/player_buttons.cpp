/*
 * Maps a left press in client coordinates to one of four picture buttons, or to none outside them.
 */
#include "player/player_buttons.h"

PlayerButton HitPlayerButton(std::uint16_t x, std::uint16_t y) {
    if (!(y > 50 && y < 82)) return PlayerButton::None;
    if (x > 2 && x < 50) return PlayerButton::Rewind;
    if (x > 50 && x < 98) return PlayerButton::Play;
    if (x > 98 && x < 146) return PlayerButton::Stop;
    if (x > 146 && x < 194) return PlayerButton::Open;
    return PlayerButton::None;
}
