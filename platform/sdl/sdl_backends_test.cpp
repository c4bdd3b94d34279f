// Smoke tests of the SDL back ends on SDL's dummy and disk drivers (no screen, no card).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/screen_geometry.h"
#include "platform/sdl/sdl_audio_out.h"
#include "platform/sdl/sdl_clock.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_event_source.h"
#include "tests/support/temp_folder.h"

namespace {

// The engine's rate; the device takes whatever rate it is opened with.
constexpr int kRate = 22050;

// Renders a running 16-bit count on the left and its negation on the right.
class RampSource : public AudioSource {
  public:
    // Fills interleaved stereo, left at 2*i and right at 2*i+1, and keeps counting across calls,
    // so a dropped, repeated or reordered buffer shows up as a break in the recorded sequence.
    void RenderAudio(std::int16_t* out, std::size_t frames) override {
        for (std::size_t i = 0; i < frames; ++i) {
            out[2 * i] = static_cast<std::int16_t>(next_);
            out[2 * i + 1] = static_cast<std::int16_t>(-next_);
            ++next_;
        }
        // Both counters are atomics because the audio thread writes them while the test thread
        // reads them; the frame count is stored before the call count grows.
        lastFrames_.store(frames);
        calls_.fetch_add(1);
    }
    int Calls() const { return calls_.load(); }
    std::size_t LastFrames() const { return lastFrames_.load(); }

  private:
    // Starting at 1 makes the first real frame nonzero, so the disk test can tell where the
    // device's paused silence ends.
    std::int32_t next_ = 1;  // audio thread only; 0 is left for the device's silence
    std::atomic<int> calls_{0};
    std::atomic<std::size_t> lastFrames_{0};
};

// Polls every 5 ms for up to 400 rounds, about two seconds, and returns whether the source has
// been called at least `calls` times by then.
bool WaitFor(const RampSource& source, int calls) {
    for (int i = 0; i < 400 && source.Calls() < calls; ++i) SDL_Delay(5);
    return source.Calls() >= calls;
}

// The dummy driver runs callbacks without any sound card, so only the pulling and the Close
// guarantee are checked here.
TEST(SdlAudioOutTest, PullsBuffersOfAtMost512FramesUntilClosed) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    RampSource source;
    SdlAudioOut out;
    ASSERT_TRUE(out.Open(source, kRate));
    EXPECT_TRUE(out.IsOpen());
    EXPECT_GT(out.BufferFrames(), 0);
    // Open asks for kBufferFrames per callback; the device may grant another size, and
    // BufferFrames reports what it granted.
    EXPECT_LE(out.BufferFrames(), SdlAudioOut::kBufferFrames);
    // 50 ms with the device paused: a callback here would mean Open started pulling before Start.
    SDL_Delay(50);
    EXPECT_EQ(source.Calls(), 0) << "nothing is pulled before Start";
    out.Start();
    ASSERT_TRUE(WaitFor(source, 3));
    // Callback derives frames from the byte length divided by 4 (two 16-bit channels), so each
    // render must match the granted buffer size.
    EXPECT_EQ(source.LastFrames(), static_cast<std::size_t>(out.BufferFrames()));
    out.Close();
    EXPECT_FALSE(out.IsOpen());
    // Close waits for a running callback, so the count read right after it must stay the same
    // through the 60 ms delay.
    const int calls = source.Calls();
    SDL_Delay(60);
    EXPECT_EQ(source.Calls(), calls) << "no callback after Close";
}

// The disk driver writes the device's output to a file, which lets the test compare the exact
// samples.
TEST(SdlAudioOutTest, DiskDriverRecordsExactly22050HzStereo16Bit) {
    const TempFolder folder("sdl_audio_out_test");
    const std::string file = folder.Path("out.raw");
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    // A delay of 0 keeps the disk driver from pacing its writes, so eight callbacks arrive
    // quickly.
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    RampSource source;
    std::size_t bufferFrames = 0;
    {
        // Kept in its own scope so the destructor closes the device before the file is read.
        SdlAudioOut out;
        ASSERT_TRUE(out.Open(source, kRate));
        bufferFrames = static_cast<std::size_t>(out.BufferFrames());
        out.Start();
        ASSERT_TRUE(WaitFor(source, 8));
    }
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file as raw bytes; each frame is 4 bytes, left then right, in native byte
    // order.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // While paused the device records silence; then every frame the source made.
    std::size_t start = 0;
    while (start + 4 <= bytes.size() && bytes[start] == 0 && bytes[start + 1] == 0) start += 4;
    // Silence is written a whole buffer at a time, so the first sound starts on a buffer boundary;
    // with 256 frames that is a multiple of 1024 bytes.
    ASSERT_EQ(start % (4u * bufferFrames), 0u);
    // 2048 frames is eight buffers of 256 frames.
    ASSERT_GE(bytes.size() - start, 4u * 2048);
    for (std::size_t frame = 0; frame < 2048; ++frame) {
        std::int16_t lr[2];
        // memcpy avoids reading int16 values through a char buffer that may not be aligned for
        // them.
        std::memcpy(lr, bytes.data() + start + frame * 4, 4);
        // Frame k holds k+1 on the left and -(k+1) on the right; frame 0 is 1 and -1, frame 2047
        // is 2048 and -2048.
        ASSERT_EQ(lr[0], static_cast<std::int16_t>(frame + 1)) << frame;
        ASSERT_EQ(lr[1], static_cast<std::int16_t>(-static_cast<int>(frame + 1))) << frame;
    }
}

// An unknown driver name makes SDL_InitSubSystem fail inside Open, which returns false before
// anything is held.
TEST(SdlAudioOutTest, ReportsFailureWithoutADevice) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    RampSource source;
    SdlAudioOut out;
    EXPECT_FALSE(out.Open(source, kRate));
    EXPECT_FALSE(out.IsOpen());
    // With device_ still 0, Start and Close have nothing to act on.
    out.Start();  // harmless
    out.Close();
}

TEST(SdlClockTest, CountsMilliseconds) {
    SdlClock clock;
    const std::uint32_t a = clock.NowMs();
    SDL_Delay(30);
    const std::uint32_t b = clock.NowMs();
    // Unsigned subtraction gives the right elapsed time even if the 32-bit millisecond count wraps
    // between the two reads.
    EXPECT_GE(static_cast<std::uint32_t>(b - a), 30u);
    EXPECT_LT(static_cast<std::uint32_t>(b - a), 2000u);
}

class SdlDisplayTest : public testing::Test {
  protected:
    // Every display test runs on the dummy video driver and starts with the display opened.
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(display.Open("display test"));
    }
    SdlDisplay display;
};

TEST_F(SdlDisplayTest, OpensFullScreenAtTheDesktopSize) {
    SDL_DisplayMode desktop;
    // The window is compared with display 0's desktop mode, the size a full-screen-desktop window
    // takes.
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(display.Window(), &w, &h);
    EXPECT_EQ(w, desktop.w);
    EXPECT_EQ(h, desktop.h);
    EXPECT_TRUE(display.FullScreen());
    EXPECT_NE(SDL_GetWindowFlags(display.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

// The window's own pixels, as the screen would show them, in 0xRRGGBB.
class WindowPixels {
  public:
    // LetterboxRect gives where the page sits inside the window; scale is the whole-number ratio
    // of that width to the page width, e.g. 1280 / 640 = 2.
    explicit WindowPixels(SDL_Window* window) : surface_(SDL_GetWindowSurface(window)) {
        const PixelRect view = LetterboxRect(surface_->w, surface_->h);
        scale_ = view.w / kScreenWidth;
        x0_ = view.x;
        y0_ = view.y;
    }
    // Reads 4 bytes per pixel at row y, column x and converts them through the surface's own
    // format, so the result is independent of the channel order.
    std::uint32_t At(int x, int y) const {
        std::uint32_t raw = 0;
        std::memcpy(
            &raw, static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4,
            4);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(raw, surface_->format, &r, &g, &b);
        return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    }
    // The bottom-right screen pixel of page pixel (x, y)'s block.
    std::uint32_t Page(int x, int y) const {
        // With scale 2, page pixel (10, 5) reads window pixel (x0+21, y0+11); the far corner shows
        // a block drawn only in part.
        return At(x0_ + x * scale_ + scale_ - 1, y0_ + y * scale_ + scale_ - 1);
    }
    void Scribble(int x, int y) {
        // Writes 0x55 into all four bytes of the top-left window pixel of page pixel (x, y)'s
        // block.
        std::memset(static_cast<std::uint8_t*>(surface_->pixels) +
                        (y0_ + y * scale_) * surface_->pitch + (x0_ + x * scale_) * 4,
                    0x55, 4);
    }
    // Public so tests can place window coordinates on a page pixel themselves.
    int x0_ = 0, y0_ = 0, scale_ = 1;

  private:
    SDL_Surface* surface_;
};

TEST_F(SdlDisplayTest, WithoutAGpuTheProcessorDrawsIntoTheWindow) {
    // The dummy driver offers no accelerated renderer, so the display falls back to drawing into
    // the window surface.
    EXPECT_EQ(display.ChosenPath(), SdlDisplay::Path::Software);
}

TEST_F(SdlDisplayTest, ShowsThePageThroughThePaletteScaledAndCentred) {
    std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight, 0);
    PaletteEntry palette[256] = {};
    // Entry 7 is red 200, green 100, blue 50, which shows as 0xC86432.
    palette[7] = {200, 100, 50, 0};
    palette[9] = {1, 2, 3, 0};
    page[5 * kScreenWidth + 10] = 7;
    page[479 * kScreenWidth + 639] = 9;
    display.Present(page.data(), palette, kWholePage);
    const WindowPixels shown(display.Window());
    // Checks the block's top-left corner; with Page below, both corners of the scaled block carry
    // the colour.
    EXPECT_EQ(shown.At(shown.x0_ + 10 * shown.scale_, shown.y0_ + 5 * shown.scale_), 0xC86432u);
    EXPECT_EQ(shown.Page(10, 5), 0xC86432u);
    // The last page pixel proves the page reaches its right and bottom edges in the window.
    EXPECT_EQ(shown.Page(639, 479), 0x010203u);
    EXPECT_EQ(shown.Page(11, 5), 0u);
    // Only when the page is letterboxed sideways is there a margin left of it, which must stay
    // black.
    if (shown.x0_ > 0) {
        EXPECT_EQ(shown.At(shown.x0_ - 1, shown.y0_ + 5 * shown.scale_), 0u);
    }
}

TEST_F(SdlDisplayTest, ChangedRectanglesAndPaletteChangesReachTheWindow) {
    std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight, 0);
    PaletteEntry palette[256] = {};
    palette[1] = {10, 20, 30, 0};
    palette[2] = {40, 50, 60, 0};
    // A first whole-page present, so the later partial one only has to redraw its rectangle.
    display.Present(page.data(), palette, kWholePage);
    page[100 * kScreenWidth + 200] = 1;
    page[101 * kScreenWidth + 300] = 2;
    // The rectangle spans both changed pixels, (200, 100) and (300, 101).
    display.Present(page.data(), palette, PageRect{200, 100, 301, 102});
    const WindowPixels shown(display.Window());
    EXPECT_EQ(shown.Page(200, 100), 0x0A141Eu);
    EXPECT_EQ(shown.Page(300, 101), 0x28323Cu);
    // A pixel inside the rectangle that did not change keeps palette entry 0's black.
    EXPECT_EQ(shown.Page(250, 101), 0u);
    // The same pixels under another palette: every one of them is redrawn.
    palette[1] = {70, 80, 90, 0};
    // An empty rectangle with a changed palette still has to redraw every pixel of the changed
    // entry.
    display.Present(page.data(), palette, PageRect{});
    EXPECT_EQ(shown.Page(200, 100), 0x46505Au);
    // Entry 2 is unchanged, so its pixel keeps its colour.
    EXPECT_EQ(shown.Page(300, 101), 0x28323Cu);
}

TEST_F(SdlDisplayTest, AKeptFrameRedrawsWhatTheWindowLost) {
    std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight, 3);
    PaletteEntry palette[256] = {};
    palette[3] = {1, 1, 1, 0};
    display.Present(page.data(), palette, kWholePage);
    WindowPixels shown(display.Window());
    shown.Scribble(20, 30);
    // With no exposure reported, KeepFrame leaves the window's pixels, scribble included.
    display.KeepFrame();  // nothing lost: the window is left alone
    EXPECT_EQ(shown.Page(20, 30) & 0xFFu, 0x55u) << "untouched";
    // An exposure event for this window marks its contents lost; the next KeepFrame repaints the
    // kept page over the scribble.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(display.Window());
    SDL_PushEvent(&exposed);
    display.KeepFrame();
    EXPECT_EQ(shown.Page(20, 30), 0x010101u);
}

TEST_F(SdlDisplayTest, PointerPositionsArriveInPageCoordinates) {
    SdlEventSource events(display);
    const WindowPixels shown(display.Window());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(display.Window());
    // With scale 2, x = x0+20 and y = y0+41 divide down to page pixel (10, 20), the bottom row of
    // its block included.
    motion.motion.x = shown.x0_ + 10 * shown.scale_;
    motion.motion.y = shown.y0_ + 20 * shown.scale_ + shown.scale_ - 1;
    SDL_PushEvent(&motion);
    InputEvent event{};
    // Polling until the queue is empty makes the source see the pushed motion.
    while (events.PollEvent(event)) {
    }
    int x = -1, y = -1;
    events.PointerPosition(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

TEST_F(SdlDisplayTest, EveryFrameShownOrKeptLastsASixtiethOfASecond) {
    std::vector<std::uint8_t> page(kScreenWidth * kScreenHeight, 1);
    PaletteEntry palette[256] = {};
    // Each frame returns at the deadline one 1/60 s after the previous one (or later,
    // after a slow frame), so 32 frames from here take at least 32/60 s, whether they
    // present or keep what is shown.
    const std::uint64_t start = SDL_GetTicks64();
    display.Present(page.data(), palette, kWholePage);
    for (int i = 0; i < 31; ++i) {
        // One frame in three presents a one-pixel change and the rest keep, so both paths are
        // timed; with the first present that is 32 frames.
        if (i % 3 == 0) {
            page[static_cast<std::size_t>(i)] = 2;
            display.Present(page.data(), palette, PageRect{i, 0, i + 1, 1});
        } else {
            display.KeepFrame();
        }
    }
    // 32 * 1000 / 60 is 533 ms; one millisecond is allowed for tick rounding.
    EXPECT_GE(SDL_GetTicks64() - start, 32u * 1000 / 60 - 1);
}

TEST_F(SdlDisplayTest, TogglesBetweenFullScreenAndWindow) {
    // The display starts full screen, so one toggle makes it windowed and a second restores it.
    display.ToggleFullScreen();
    EXPECT_FALSE(display.FullScreen());
    EXPECT_EQ(SDL_GetWindowFlags(display.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    display.ToggleFullScreen();
    EXPECT_TRUE(display.FullScreen());
    display.LeaveFullScreen();
    EXPECT_FALSE(display.FullScreen());
    // Leaving full screen when already windowed leaves it windowed.
    display.LeaveFullScreen();
    EXPECT_FALSE(display.FullScreen());
}

// Scancode and window id stay 0 from the zero fill; a nonzero repeat marks a key's auto-repeat.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = 0, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// Coordinates are in window pixels, as SDL gives them.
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
        {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), true, EventKind::KeyDown, KeyId::Escape,
         ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_z, KMOD_LCTRL), true, EventKind::KeyDown, KeyId::Z,
         ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_y, KMOD_RCTRL), true, EventKind::KeyDown, KeyId::Y,
         ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_s, KMOD_LCTRL), true, EventKind::KeyDown, KeyId::S,
         ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_SPACE), true, EventKind::KeyDown, KeyId::Space, ButtonId::Left},
        {KeyEvent(SDL_KEYUP, SDLK_HOME), true, EventKind::KeyUp, KeyId::Home, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_F1), true, EventKind::KeyDown, KeyId::F1, ButtonId::Left},
        // Any key counts (it closes the help page), as Other; not its release.
        {KeyEvent(SDL_KEYDOWN, SDLK_b), true, EventKind::KeyDown, KeyId::Other, ButtonId::Left},
        {KeyEvent(SDL_KEYUP, SDLK_b), false, EventKind::KeyUp, KeyId::Other, ButtonId::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_LEFT, 0, 1), false, EventKind::KeyDown, KeyId::Left,
         ButtonId::Left},
        {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 4), true, EventKind::ButtonDown,
         KeyId::Other, ButtonId::Left},
        {ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 700, -5), true, EventKind::ButtonUp,
         KeyId::Other, ButtonId::Right},
        {ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 4), false, EventKind::ButtonDown,
         KeyId::Other, ButtonId::Left},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Starting from Close makes a translation that leaves the kind unset show up.
        InputEvent event{EventKind::Close};
        const bool reported = events.Translate(cases[i].sdl, event);
        ASSERT_EQ(reported, cases[i].reported) << "case " << i;
        // Not reported: a plain letter's release, a held key's repeat and the middle button.
        if (!reported) continue;
        EXPECT_EQ(event.kind, cases[i].kind) << "case " << i;
        if (event.kind == EventKind::KeyDown || event.kind == EventKind::KeyUp) {
            EXPECT_EQ(event.key, cases[i].key) << "case " << i;
            const auto mod = cases[i].sdl.key.keysym.mod;
            // KMOD_CTRL covers both sides, so a right Ctrl counts as Ctrl just as a left one does.
            EXPECT_EQ((event.modifiers & kModifierCtrl) != 0, (mod & KMOD_CTRL) != 0)
                << "case " << i;
            EXPECT_EQ((event.modifiers & kModifierShift) != 0, (mod & KMOD_SHIFT) != 0)
                << "case " << i;
        } else {
            EXPECT_EQ(event.button, cases[i].button) << "case " << i;
            // Each press carries its own place, clamped to the page.
            EXPECT_EQ(event.x, std::clamp(cases[i].sdl.button.x, 0, 639)) << "case " << i;
            EXPECT_EQ(event.y, std::clamp(cases[i].sdl.button.y, 0, 479)) << "case " << i;
        }
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    InputEvent event{};
    // SDL's quit request becomes the program's Close event.
    ASSERT_TRUE(events.Translate(quit, event));
    EXPECT_EQ(event.kind, EventKind::Close);
}

SDL_Event PlacedKeyEvent(SDL_Scancode place, SDL_Keycode key, Uint16 mod = 0) {
    // Adds the key's physical place to a key-down event, which the note and digit tests depend on.
    SDL_Event e = KeyEvent(SDL_KEYDOWN, key, mod);
    e.key.keysym.scancode = place;
    return e;
}

TEST_F(SdlDisplayTest, NoteKeysGoByPlaceAndCtrlKeepsTheChords) {
    SdlEventSource events(display);
    struct Case {
        SDL_Event sdl;
        KeyId key;
        int row;  // for KeyId::Note
    };
    // Rows follow the physical place, whatever the layout names the key: the Z place is row 0, M
    // 11, Q 12, 2 (Shift included) 13, Y 21 and U 23.
    const Case cases[] = {
        {PlacedKeyEvent(SDL_SCANCODE_Z, SDLK_z), KeyId::Note, 0},
        {PlacedKeyEvent(SDL_SCANCODE_M, SDLK_m), KeyId::Note, 11},
        {PlacedKeyEvent(SDL_SCANCODE_Q, SDLK_a), KeyId::Note, 12},  // AZERTY's A plays the Q place
        {PlacedKeyEvent(SDL_SCANCODE_Y, SDLK_z), KeyId::Note, 21},  // QWERTZ's Z plays the Y place
        {PlacedKeyEvent(SDL_SCANCODE_2, SDLK_2, KMOD_LSHIFT), KeyId::Note, 13},
        {PlacedKeyEvent(SDL_SCANCODE_U, SDLK_u), KeyId::Note, 23},
        {PlacedKeyEvent(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL), KeyId::Z, 0},
        {PlacedKeyEvent(SDL_SCANCODE_R, SDLK_r, KMOD_LCTRL), KeyId::R, 0},
        {PlacedKeyEvent(SDL_SCANCODE_V, SDLK_v, KMOD_RCTRL), KeyId::V, 0},
        {PlacedKeyEvent(SDL_SCANCODE_A, SDLK_a), KeyId::A, 0},
        {PlacedKeyEvent(SDL_SCANCODE_P, SDLK_p), KeyId::P, 0},
        {PlacedKeyEvent(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), KeyId::Backspace, 0},
        {PlacedKeyEvent(SDL_SCANCODE_DELETE, SDLK_DELETE), KeyId::Delete, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        InputEvent event{};
        // With Ctrl held, the note places give their letters as commands; A and P placed at their
        // own letters are letters, not notes.
        ASSERT_TRUE(events.Translate(cases[i].sdl, event)) << "case " << i;
        EXPECT_EQ(event.key, cases[i].key) << "case " << i;
        if (cases[i].key == KeyId::Note) {
            EXPECT_EQ(event.noteRow, cases[i].row) << "case " << i;
            // A note press carries a nonzero press time in nanoseconds.
            EXPECT_GT(event.pressNs, 0) << "case " << i;
        }
    }
}

// The digit row by place (Shift+1 is still 1 wherever the layout puts '!'); the number
// pad's digits are its arrows and no digit.
TEST_F(SdlDisplayTest, DigitKeysAreKnownByTheirPlace) {
    SdlEventSource events(display);
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        // The 0 key and the keypad 1 both expect digit 0, so they are reported as Other.
        std::uint8_t digit;  // 0: no digit, an other key (it still closes the help page)
    } cases[] = {
        {SDLK_1, SDL_SCANCODE_1, 0, 1},         {SDLK_EXCLAIM, SDL_SCANCODE_1, KMOD_LSHIFT, 1},
        {SDLK_AMPERSAND, SDL_SCANCODE_1, 0, 1},  // a French layout's unshifted 1
        {SDLK_9, SDL_SCANCODE_9, 0, 9},         {SDLK_0, SDL_SCANCODE_0, 0, 0},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, 0, 0},
    };
    for (const Case& c : cases) {
        SDL_Event sdl = KeyEvent(SDL_KEYDOWN, c.sym, c.mod);
        sdl.key.keysym.scancode = c.scancode;
        InputEvent event{};
        // Each key must still be reported, digit or not.
        ASSERT_TRUE(events.Translate(sdl, event)) << c.sym;
        EXPECT_EQ(event.key, c.digit != 0 ? KeyId::Digit : KeyId::Other) << c.sym;
        EXPECT_EQ(event.digit, c.digit) << c.sym;
    }
    // Letters carry no digit.
    InputEvent event{};
    // Ctrl+Shift+C is the letter C, with no digit attached.
    ASSERT_TRUE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), event));
    EXPECT_EQ(event.key, KeyId::C);
    EXPECT_EQ(event.digit, 0);
}

TEST_F(SdlDisplayTest, AltEnterTogglesFullScreenAndIsNotAKey) {
    SdlEventSource events(display);
    InputEvent event{};
    // Alt+Enter is used up by the event source: it switches the full-screen display to a window
    // and reports nothing.
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), event));
    EXPECT_FALSE(display.FullScreen());
    // The repeat and the release each leave the window state as it is.
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1), event));
    EXPECT_FALSE(display.FullScreen()) << "a held key's repeat does not toggle again";
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYUP, SDLK_RETURN, KMOD_LALT), event));
    // Right Alt toggles as left Alt does, back to full screen.
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_RALT), event));
    EXPECT_TRUE(display.FullScreen());
    // Keypad Enter with Alt toggles too.
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_LALT), event));
    EXPECT_FALSE(display.FullScreen());
    EXPECT_TRUE(events.Translate(KeyEvent(SDL_KEYDOWN, SDLK_RETURN), event));
    EXPECT_EQ(event.key, KeyId::Other) << "Enter alone is any key, as for closing the help page";
    EXPECT_FALSE(display.FullScreen()) << "Enter alone toggles nothing";
    EXPECT_FALSE(events.Translate(KeyEvent(SDL_KEYUP, SDLK_RETURN), event))
        << "its release means nothing";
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
        // Motion updates the pointer but is never reported as an event.
        EXPECT_FALSE(events.Translate(motion, event));
        int x = -1, y = -1;
        events.PointerPosition(x, y);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
    }
    // MovePointer takes page coordinates and clamps them as motion does: (5000, -5) becomes (639,
    // 0).
    events.MovePointer(288, 208);
    int x = -1, y = -1;
    events.PointerPosition(x, y);
    EXPECT_EQ(x, 288);
    EXPECT_EQ(y, 208);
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
    // The key and the click are dropped, but the queued quit must still reach PollEvent.
    events.DiscardPendingInput();
    InputEvent event{};
    ASSERT_TRUE(events.PollEvent(event));
    EXPECT_EQ(event.kind, EventKind::Close);
    // After the Close nothing is left in the queue.
    EXPECT_FALSE(events.PollEvent(event));
}

}  // namespace
