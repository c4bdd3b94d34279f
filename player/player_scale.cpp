// The player window's whole-number scale on large screens, and pointer positions mapped back.
#include "player/player_scale.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "player/player_buttons.h"

int PlayerScaleFactor(int desktopHeight, const char* gdkScale) {
    // For example, a desktop 480 high gives 480 / 84 = 5, so a GDK_SCALE of 9 is cut down to 5.
    const int fits = std::max(1, desktopHeight / kClientHeight);
    if (gdkScale != nullptr && gdkScale[0] != '\0') {
        int asked = 0;
        const char* end = gdkScale + std::strlen(gdkScale);
        auto [at, ec] = std::from_chars(gdkScale, end, asked);
        // The whole text must be digits: "1.5" stops at the dot and "2x" at the x, so both fall
        // back to the height rule.
        if (ec == std::errc() && at == end && asked >= 1) return std::min(asked, fits);
    }
    // A desktop 2160 high gives 2160 / 540 = 4.
    return std::clamp(desktopHeight / kScaleStepHeight, 1, fits);
}

int UnscaledCoordinate(int windowCoordinate, int factor) {
    if (factor <= 1) return windowCoordinate;
    const int q = windowCoordinate / factor;
    // Division truncates toward zero, so -1 / 2 gives 0 with remainder -1, and the step back down
    // makes it -1.
    return (windowCoordinate % factor < 0) ? q - 1 : q;
}
