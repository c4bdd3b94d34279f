// The choice of the screen's path from what the machine offers.
#include "platform/present_path.h"

#include <algorithm>
#include <cctype>

// Lowercases the string so that "LLVMPIPE" matches, then returns true if any of the four names
// occurs anywhere in it.
bool IsSoftwareOpenGl(std::string_view renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (lower.find(name) != std::string::npos) return true;
    }
    return false;
}

PresentPathChoice ChoosePresentPath(const char* askedDriver, bool gpuMayDraw,
                                    const std::function<std::string()>& openGlRenderer) {
    // A set SDL_RENDER_DRIVER decides alone. "software" picks the processor and any other value
    // the GPU, with neither gpuMayDraw checked nor OpenGL opened.
    if (askedDriver != nullptr && *askedDriver != '\0') {
        const std::string asked(askedDriver);
        if (asked == "software") return {false, "SDL_RENDER_DRIVER asks for software"};
        return {true, "SDL_RENDER_DRIVER asks for " + asked};
    }
    if (!gpuMayDraw) return {false, "no GPU that the display lets the program use"};
    // The renderer is asked for only here, after both earlier checks. An empty callable counts the
    // same as no OpenGL.
    const std::string renderer = openGlRenderer ? openGlRenderer() : std::string();
    if (renderer.empty()) return {false, "no OpenGL"};
    if (IsSoftwareOpenGl(renderer))
        return {false, "OpenGL is " + renderer + ", drawn by the processor"};
    return {true, "OpenGL on " + renderer};
}
