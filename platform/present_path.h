// Whether the editor's screen uses the GPU: only when a real one draws, since a software
// OpenGL costs more than drawing the few changed pixels ourselves and loads a large
// driver stack.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct PresentPathChoice {
    bool gpu = false;
    std::string reason;  // for the verbose report
};

// True for Mesa's software rasterisers (llvmpipe, softpipe, swrast), given the OpenGL
// renderer string.
bool IsSoftwareOpenGl(std::string_view renderer);

// `askedDriver`: SDL_RENDER_DRIVER as the user set it (null or empty: unset), which wins.
// `gpuMayDraw`: whether a GPU could draw here at all (a device, and a display server that
// lets the program use it). `openGlRenderer` opens OpenGL
// to ask for its renderer string (empty: none); it is called only when that decides.
PresentPathChoice ChoosePresentPath(const char* askedDriver, bool gpuMayDraw,
                                    const std::function<std::string()>& openGlRenderer);
