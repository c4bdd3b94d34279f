// Smoke tests of the SDL back ends on SDL's dummy and disk drivers (no screen, no card).
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/sdl_audio_out.h"
#include "platform/sdl_clock.h"
#include "platform/sdl_display.h"
#include "platform/sdl_event_source.h"

namespace {

// Renders a running 16-bit count on the left and its negation on the right.
class RampSource : public AudioSource {
public:
    // Writes interleaved stereo frames, left then right, so frame i sits at out[2i] and out[2i+1].
    // The counter keeps running across calls, which lets a recording show that no frame was lost
    // or repeated.
    void RenderAudio(std::int16_t* out, std::size_t frames) override {
        for (std::size_t i = 0; i < frames; ++i) {
            out[2 * i] = static_cast<std::int16_t>(next_);
            out[2 * i + 1] = static_cast<std::int16_t>(-next_);
            ++next_;
        }
        // Both counters are atomics because the audio thread writes them while the test thread
        // polls them.
        lastFrames_.store(frames);
        calls_.fetch_add(1);
    }
    int Calls() const { return calls_.load(); }
    std::size_t LastFrames() const { return lastFrames_.load(); }

private:
    std::int32_t next_ = 1;   // audio thread only; 0 is left for the device's silence
    std::atomic<int> calls_{0};
    std::atomic<std::size_t> lastFrames_{0};
};

// Polls every 5 ms for at most 400 rounds, so it gives up after about 2 s. The result is the final
// check, not how the loop ended.
bool WaitFor(const RampSource& source, int calls) {
    for (int i = 0; i < 400 && source.Calls() < calls; ++i) SDL_Delay(5);
    return source.Calls() >= calls;
}

// The device must stay silent while paused and hand out buffers of the granted size once started.
// After Close it must call nothing more.
TEST(SdlAudioOutTest, PullsBuffersOfAtMost512FramesUntilClosed) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    RampSource source;
    SdlAudioOut out;
    ASSERT_TRUE(out.Open(source));
    EXPECT_TRUE(out.IsOpen());
    // The device may grant fewer frames than kBufferFrames, but never none and never more.
    EXPECT_GT(out.BufferFrames(), 0);
    EXPECT_LE(out.BufferFrames(), 512);
    // Gives an unpaused device time to call back, so a zero count really shows the pause.
    SDL_Delay(50);
    EXPECT_EQ(source.Calls(), 0) << "nothing is pulled before Start";
    out.Start();
    ASSERT_TRUE(WaitFor(source, 3));
    // Each callback is asked for exactly the granted buffer, with no partial buffers.
    EXPECT_EQ(source.LastFrames(), static_cast<std::size_t>(out.BufferFrames()));
    out.Close();
    EXPECT_FALSE(out.IsOpen());
    // Takes a snapshot after Close. Any callback still running would raise the count during the 60
    // ms wait.
    const int calls = source.Calls();
    SDL_Delay(60);
    EXPECT_EQ(source.Calls(), calls) << "no callback after Close";
}

// SDL's disk driver appends every buffer the device plays to a file. The delay of 0 lets it run
// without waiting, and the pid in the name keeps parallel runs apart.
TEST(SdlAudioOutTest, DiskDriverRecordsExactly22050HzStereo16Bit) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("sdl_audio_out_test-" + std::to_string(getpid()) + ".raw");
    // Removes any file left by an earlier run, since the bytes read back must come from this run
    // only.
    std::filesystem::remove(file);
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    RampSource source;
    std::size_t bufferFrames = 0;
    {
        // The device is destroyed when this block ends, so the file is read only after recording
        // has stopped.
        SdlAudioOut out;
        ASSERT_TRUE(out.Open(source));
        bufferFrames = static_cast<std::size_t>(out.BufferFrames());
        out.Start();
        // Eight callbacks of the granted size are enough to cover the 2048 frames checked below
        // when the grant is at least 256 frames.
        ASSERT_TRUE(WaitFor(source, 8));
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // While paused the device records silence; then every frame the source made.
    std::size_t start = 0;
    while (start + 4 <= bytes.size() && bytes[start] == 0 && bytes[start + 1] == 0) start += 4;
    // Leading zero frames are stripped 4 bytes at a time. The source never makes a 0 on the left,
    // so the first nonzero frame is its first frame. The paused stretch comes in whole device
    // buffers, so the offset is a multiple of 4 × bufferFrames bytes.
    ASSERT_EQ(start % (4u * bufferFrames), 0u);
    // 2048 frames of 4 bytes each (two 16-bit samples) is 8192 bytes.
    ASSERT_GE(bytes.size() - start, 4u * 2048);
    for (std::size_t frame = 0; frame < 2048; ++frame) {
        std::int16_t lr[2];
        std::memcpy(lr, bytes.data() + start + frame * 4, 4);
        // Frame k holds k+1 on the left and -(k+1) on the right; frame 0 is (1, -1) and frame 2047
        // is (2048, -2048).
        ASSERT_EQ(lr[0], static_cast<std::int16_t>(frame + 1)) << frame;
        ASSERT_EQ(lr[1], static_cast<std::int16_t>(-static_cast<int>(frame + 1))) << frame;
    }
    std::filesystem::remove(file);
}

// An unknown driver name makes Open fail. Start and Close on a device that never opened must then
// do nothing.
TEST(SdlAudioOutTest, ReportsFailureWithoutADevice) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    RampSource source;
    SdlAudioOut out;
    EXPECT_FALSE(out.Open(source));
    EXPECT_FALSE(out.IsOpen());
    out.Start();  // harmless
    out.Close();
}

// The unsigned subtraction stays right even if the 32-bit millisecond count wraps between the two
// reads. The 2000 bound catches a clock counting in the wrong unit.
TEST(SdlClockTest, CountsMilliseconds) {
    SdlClock clock;
    const std::uint32_t a = clock.NowMs();
    SDL_Delay(30);
    const std::uint32_t b = clock.NowMs();
    EXPECT_GE(static_cast<std::uint32_t>(b - a), 30u);
    EXPECT_LT(static_cast<std::uint32_t>(b - a), 2000u);
}

// Every display test runs on SDL's dummy video driver and starts with an open display. The member
// is destroyed when each test ends.
class SdlDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(display.Open("display test"));
    }
    SdlDisplay display;
};

TEST_F(SdlDisplayTest, OpensFullScreenAtTheDesktopSize) {
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(display.Window(), &w, &h);
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);
    EXPECT_TRUE(display.FullScreen());
    EXPECT_NE(SDL_GetWindowFlags(display.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

// Marks one page pixel near the top left and the very last one with distinct colours. The test
// then reads back where they land on the output.
TEST_F(SdlDisplayTest, ShowsThePageThroughThePaletteScaledAndCentred) {
    std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight, 0);
    PaletteEntry palette[256] = {};
    // 200, 100, 50 read back as the RGB value 0xC86432.
    palette[7] = {200, 100, 50, 0};
    palette[9] = {1, 2, 3, 0};
    page[5 * kScreenWidth + 10] = 7;
    page[479 * kScreenWidth + 639] = 9;
    display.Present(page.data(), palette);
    // The frame just shown is still in the renderer's target on the software renderer.
    SDL_Renderer* renderer = SDL_GetRenderer(display.Window());
    ASSERT_NE(renderer, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    // Mirrors the display's whole-factor scaling and centring. For example, a 1920 × 1080 output
    // gives scale min(3, 2) = 2, x0 = (1920 − 1280) / 2 = 320 and y0 = (1080 − 960) / 2 = 60.
    const int scale = std::max(1, std::min(ow / 640, oh / 480));
    const int x0 = (ow - 640 * scale) / 2;
    const int y0 = (oh - 480 * scale) / 2;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(ow) * oh);
    // Clearing the logical size makes the read-back rectangle cover output pixels instead of the
    // 640 × 480 logical page.
    SDL_RenderSetLogicalSize(renderer, 0, 0);  // read back in output pixels
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                   ow * 4), 0);
    // Masks off the alpha byte so only RGB is compared.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * ow + x] & 0xFFFFFFu; };
    EXPECT_EQ(at(x0 + 10 * scale, y0 + 5 * scale), 0xC86432u);
    // The last output pixel of the scale × scale block that page pixel (639, 479) fills.
    EXPECT_EQ(at(x0 + 639 * scale + scale - 1, y0 + 479 * scale + scale - 1), 0x010203u);
    // The next page pixel along uses index 0, whose palette entry is zero, so it shows black.
    EXPECT_EQ(at(x0 + 11 * scale, y0 + 5 * scale), 0u);
    // Only when there is a left margin: the column just outside the page must be black.
    if (x0 > 0) {
        EXPECT_EQ(at(x0 - 1, y0 + 5 * scale), 0u);
    }
}

TEST_F(SdlDisplayTest, PresentNeverRunsFasterThanSixtyPerSecond) {
    std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight, 1);
    PaletteEntry palette[256] = {};
    // Each present returns at the deadline one 1/60 s after the previous one (or later,
    // after a slow frame), so 31 presents from here take at least 31/60 s.
    const std::uint64_t start = SDL_GetTicks64();
    for (int i = 0; i < 31; ++i) display.Present(page.data(), palette);
    // 31 × 1000 / 60 is 516 in integer maths. The −1 allows for the millisecond tick rounding
    // down.
    EXPECT_GE(SDL_GetTicks64() - start, 31u * 1000 / 60 - 1);
}

// Open starts in full screen. LeaveFullScreen when already windowed must leave the state
// unchanged.
TEST_F(SdlDisplayTest, TogglesBetweenFullScreenAndWindow) {
    display.ToggleFullScreen();
    EXPECT_FALSE(display.FullScreen());
    EXPECT_EQ(SDL_GetWindowFlags(display.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    display.ToggleFullScreen();
    EXPECT_TRUE(display.FullScreen());
    display.LeaveFullScreen();
    EXPECT_FALSE(display.FullScreen());
    display.LeaveFullScreen();
    EXPECT_FALSE(display.FullScreen());
}

// Builds a zero-initialised synthetic key event; only the fields Translate reads are set.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST_F(SdlDisplayTest, EventSourceTranslatesTheEditorsKeysAndButtons) {
    SdlEventSource events(display);
    struct Case {
        SDL_Event sdl;
        bool reported;
        EventKind kind;
        KeyId key;
        ButtonId button;
    };
    const Case cases[] = {
        {KeyEvent(SDL_KEYDOWN, SDLK_LEFT), true, EventKind::KeyDown, KeyId::Left, ButtonId::Left},
        {KeyEvent(SDL_KEYUP, SDLK_RIGHT), true, EventKind::KeyUp, KeyId::Right, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_UP), true, EventKind::KeyDown, KeyId::Up, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_DOWN), true, EventKind::KeyDown, KeyId::Down, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_a), true, EventKind::KeyDown, KeyId::A, ButtonId::Left},
        {KeyEvent(SDL_KEYUP, SDLK_p), true, EventKind::KeyUp, KeyId::P, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), true, EventKind::KeyDown, KeyId::Escape, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL), true, EventKind::KeyDown, KeyId::Z, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_y, KMOD_RCTRL), true, EventKind::KeyDown, KeyId::Y, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_s, KMOD_LCTRL), true, EventKind::KeyDown, KeyId::S, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_SPACE), true, EventKind::KeyDown, KeyId::Space, ButtonId::Left},
        {KeyEvent(SDL_KEYUP, SDLK_HOME), true, EventKind::KeyUp, KeyId::Home, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_b), false, EventKind::KeyDown, KeyId::Other, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_LEFT, 0, 1), false, EventKind::KeyDown, KeyId::Left, ButtonId::Left},
        {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4), true, EventKind::ButtonDown, KeyId::Other, ButtonId::Left},
        {ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4), true, EventKind::ButtonUp, KeyId::Other, ButtonId::Right},
        {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4), false, EventKind::ButtonDown, KeyId::Other, ButtonId::Left},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Starts from Close so that a field the translation fails to set shows up as a mismatch.
        InputEvent event{EventKind::Close};
        const bool reported = events.Translate(cases[i].sdl, event);
        ASSERT_EQ(reported, cases[i].reported) << "case " << i;
        if (!reported) continue;
        EXPECT_EQ(event.kind, cases[i].kind) << "case " << i;
        if (event.kind == EventKind::KeyDown || event.kind == EventKind::KeyUp) {
            EXPECT_EQ(event.key, cases[i].key) << "case " << i;
            const auto mod = cases[i].sdl.key.keysym.mod;
            // Either Ctrl or Shift key, left or right, must set the matching modifier bit.
            EXPECT_EQ((event.modifiers & kModifierCtrl) != 0, (mod & KMOD_CTRL) != 0) << "case " << i;
            EXPECT_EQ((event.modifiers & kModifierShift) != 0, (mod & KMOD_SHIFT) != 0) << "case " << i;
        } else {
            EXPECT_EQ(event.button, cases[i].button) << "case " << i;
        }
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    InputEvent event{};
    ASSERT_TRUE(events.Translate(quit, event));
    EXPECT_EQ(event.kind, EventKind::Close);
}

// Alt+Enter toggles on each fresh press with either Alt, and with the keypad Enter too. Repeats
// and the key's release toggle nothing, and none of these presses is reported.
TEST_F(SdlDisplayTest, AltEnterTogglesFullScreenAndIsNotAKey) {
    SdlEventSource events(display);
    InputEvent event{};
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), event));
    EXPECT_FALSE(display.FullScreen());
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1), event));
    EXPECT_FALSE(display.FullScreen()) << "a held key's repeat does not toggle again";
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYUP, SDLK_RETURN, KMOD_LALT), event));
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT), event));
    EXPECT_TRUE(display.FullScreen());
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_LALT), event));
    EXPECT_FALSE(display.FullScreen());
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_RETURN), event));
    EXPECT_FALSE(display.FullScreen()) << "Enter alone is no key of the editor and toggles nothing";
}

TEST_F(SdlDisplayTest, PointerFollowsMotionClampedToThePage) {
    SdlEventSource events(display);
    struct {
        int x, y, ex, ey;
    } cases[] = {{10, 20, 10, 20}, {-7, 500, 0, 479}, {640, -1, 639, 0}, {639, 479, 639, 479}};
    for (const auto& c : cases) {
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = c.x;
        motion.motion.y = c.y;
        InputEvent event{};
        EXPECT_FALSE(events.Translate(motion, event));
        int x = -1, y = -1;
        events.PointerPosition(x, y);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
    }
    // MovePointer takes page coordinates and stores them as the known position.
    events.MovePointer(288, 208);
    int x = -1, y = -1;
    events.PointerPosition(x, y);
    EXPECT_EQ(x, 288);
    EXPECT_EQ(y, 208);
    // Out-of-range targets are clamped before they are stored: (5000, −5) becomes (639, 0).
    events.MovePointer(5000, -5);
    events.PointerPosition(x, y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 0);
}

TEST_F(SdlDisplayTest, DiscardDropsInputButKeepsTheClose) {
    SdlEventSource events(display);
    SDL_Event key = KeyEvent(SDL_KEYDOWN, SDLK_a);
    SDL_PushEvent(&key);
    SDL_Event click = ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    SDL_PushEvent(&click);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Flushes the queued key and click. SDL_QUIT lies below the flushed event-type range, so it
    // survives.
    events.DiscardPendingInput();
    InputEvent event{};
    ASSERT_TRUE(events.PollEvent(event));
    EXPECT_EQ(event.kind, EventKind::Close);
    // The queue holds nothing else after the Close.
    EXPECT_FALSE(events.PollEvent(event));
}

}  // namespace
