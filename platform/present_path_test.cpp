/*
 * Tests IsSoftwareOpenGl on renderer strings of software and hardware drivers. Tests
 * ChoosePresentPath on combinations of the driver variable, GPU availability and renderer string.
 * The renderer callback records whether it ran, so each case checks the choice, whether OpenGL
 * would have been opened, and that a reason is given.
 */
#include "platform/present_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IsSoftwareOpenGl, KnowsMesasSoftwareRasterisers) {
    // Hardware strings that mention Mesa or LLVM must not match; only the rasteriser names do, in
    // any letter case.
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"Software Rasterizer", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSoftwareOpenGl(c.renderer), c.software) << c.renderer;
}

TEST(ChoosePresentPath, TheGpuOnlyWhenARealOneDrawsOrTheUserAsks) {
    const struct {
        const char* asked;
        bool gpuMayDraw;
        const char* glRenderer;
        bool gpu;
        bool openGlAsked;
    } cases[] = {
        {nullptr, false, "AMD Radeon", false, false},  // no GPU: OpenGL is never loaded
        {"", false, "AMD Radeon", false, false},
        {nullptr, true, "AMD Radeon", true, true},
        {nullptr, true, "llvmpipe (LLVM 15.0.6, 256 bits)", false, true},
        {nullptr, true, "", false, true},  // no OpenGL at all
        {"software", true, "AMD Radeon", false, false},
        {"opengl", false, "llvmpipe", true, false},  // the user's word wins
    };
    for (const auto& c : cases) {
        bool openGlAsked = false;
        // The callback flags that it ran and hands back the case's renderer string.
        const PresentPathChoice choice = ChoosePresentPath(c.asked, c.gpuMayDraw, [&] {
            openGlAsked = true;
            return std::string(c.glRenderer);
        });
        const std::string label = std::string(c.asked ? c.asked : "(unset)") + " / " + c.glRenderer;
        EXPECT_EQ(choice.gpu, c.gpu) << label;
        EXPECT_EQ(openGlAsked, c.openGlAsked) << label;
        EXPECT_FALSE(choice.reason.empty()) << label;
    }
}

}  // namespace
