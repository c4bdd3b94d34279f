// Golden screenshots: the piano-roll and settings screens of a fixed song, drawn with
// the real artwork, compared (index page and palette) with committed PNG images.
// scripts/update-golden.sh rewrites the images when the artwork changes on purpose.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "base/png_file.h"
#include "editor/display/cursor_and_meter.h"
#include "editor/display/help_page.h"
#include "editor/display/picture_sheets.h"
#include "editor/display/pixel_text.h"
#include "editor/display/previews.h"
#include "editor/display/roll_screen.h"
#include "editor/display/settings_screen.h"
#include "editor/display/sign.h"
#include "editor/display/splash.h"
#include "editor_pictures.h"
#include "platform/gettext/user_language.h"
#include "tests/support/display/golden_song.h"
#include "tests/support/recording_messages.h"

namespace {

// The directory of the committed images, set by the build as ZQK_GOLDEN_DIR.
std::filesystem::path GoldenDir() {
    return ZQK_GOLDEN_DIR;
}

class GoldenScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An empty PALETTE picture means no artwork is embedded, so no screen can match its image.
        if (editor_pictures::Find("PALETTE").empty()) {
            GTEST_SKIP() << "the artwork is not embedded in this build";
        }
        // The bank reports through messages_, and the check after loading requires it to be empty.
        // A failed picture load therefore stops the test before any comparison.
        bank_ = std::make_unique<SurfaceBank>(nullptr, messages_, editor_pictures::Find);
        ASSERT_TRUE(bank_->InitDisplay(640, 480));
        LoadAllPictures(*bank_);
        ASSERT_TRUE(messages_.shown.empty());
        song_ = GoldenSong();
        // Previews of tracks 0 to 2 are drawn once for the fixed song, as in the benchmark scene,
        // before the page is cleared for the test.
        for (int t = 0; t < 3; ++t) RedrawPreviews(*bank_, song_, t);
        bank_->ClearBackBuffer();
    }

    // The mouse cursor at (x, y).
    void DrawCursorAt(int x, int y, MarkerDrag markerDrag) {
        InputState input;
        input.cursorX = x;
        input.cursorY = y;
        DrawCursor(*bank_, input, markerDrag);
    }

    // Compares the back page and palette with golden/<name>.png, or writes that file
    // when ZQK_UPDATE_GOLDEN is set.
    void CompareWithGolden(const std::string& name) {
        // The back page and palette are packed as a paletted picture, so indices and palette
        // entries are compared, not converted colours.
        PalettedPicture actual;
        actual.width = 640;
        actual.height = 480;
        actual.pixels.assign(bank_->BackPage(), bank_->BackPage() + 640 * 480);
        for (std::size_t i = 0; i < 256; ++i) {
            const PaletteEntry& e = bank_->Palette()[i];
            actual.palette[i] = PngColour{e.red, e.green, e.blue};
        }
        const std::vector<std::uint8_t> png = EncodePng(actual);
        const std::filesystem::path golden = GoldenDir() / (name + ".png");

        // With ZQK_UPDATE_GOLDEN set, the image is written and the test returns without comparing,
        // so it passes.
        if (std::getenv("ZQK_UPDATE_GOLDEN") != nullptr) {
            std::filesystem::create_directories(GoldenDir());
            std::ofstream(golden, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
            std::cout << "wrote " << golden << "\n";
            return;
        }

        std::ifstream in(golden, std::ios::binary);
        ASSERT_TRUE(in) << "no golden image " << golden << "; run scripts/update-golden.sh";
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
        PalettedPicture want;
        std::string error;
        ASSERT_TRUE(DecodePng(file, want, error)) << golden << ": " << error;
        // The size checks must come first: the point loop indexes actual.pixels, which is 640 *
        // 480 long, by the positions of want.pixels.
        ASSERT_EQ(want.width, 640);
        ASSERT_EQ(want.height, 480);

        int paletteDiffers = 0;
        for (int i = 0; i < 256; ++i) {
            const PngColour& a = actual.palette[static_cast<std::size_t>(i)];
            const PngColour& w = want.palette[static_cast<std::size_t>(i)];
            if (a.red != w.red || a.green != w.green || a.blue != w.blue) ++paletteDiffers;
        }
        std::size_t pointsDiffer = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < want.pixels.size(); ++i) {
            // The post-increment keeps only the first differing index. Index 1285, for example, is
            // reported as (5, 2).
            if (want.pixels[i] != actual.pixels[i] && pointsDiffer++ == 0) first = i;
        }
        // On any difference, the drawn page is written to ZQK_GOLDEN_OUT as <name>.actual.png, and
        // a non-fatal failure reports both counts.
        if (paletteDiffers != 0 || pointsDiffer != 0) {
            const std::filesystem::path written =
                std::filesystem::path(ZQK_GOLDEN_OUT) / (name + ".actual.png");
            std::ofstream(written, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
            ADD_FAILURE() << name << ": " << paletteDiffers << " palette entries and "
                          << pointsDiffer << " points differ (first at (" << first % 640 << ", "
                          << first / 640 << ")); the drawn page is in " << written
                          << "; if the artwork changed on purpose, run scripts/update-golden.sh";
        }
    }

    RecordingMessages messages_;
    std::unique_ptr<SurfaceBank> bank_;
    Song song_;
};

TEST_F(GoldenScreensTest, RollScreenOfAMelodicTrack) {
    EditorState state;
    state.track = 0;
    state.blockMode = kBlockPaste;
    state.options = kLoopOption | kLowSpecOption;
    state.playCursor.position = 20;
    // The clipboard range starts after its end, four steps apart as its count says.
    state.clipboard.start = 30;
    state.clipboard.end = 26;
    state.clipboard.count = 4;
    DrawRollScreen(*bank_, song_, state);
    // The loop-end marker is being dragged, so this image also covers the marker above the arrow.
    DrawCursorAt(300, 200, kLoopEndHeld);
    CompareWithGolden("roll_screen");
}

TEST_F(GoldenScreensTest, RollScreenOfThePercussionTrackWhilePlaying) {
    EditorState state;
    state.track = 3;
    state.playing = 1;
    state.playCursor.position = 12;
    DrawRollScreen(*bank_, song_, state);
    // The cursor sits near the bottom right, where only 10 by 10 of a 16 px arrow stays on the
    // page.
    DrawCursorAt(630, 470, kNoMarkerHeld);
    CompareWithGolden("roll_screen_percussion");
}

TEST_F(GoldenScreensTest, SettingsScreen) {
    EditorState state;
    state.track = 1;
    state.screenMode = kSettingsScreen;
    state.settingsField = 3;
    state.highlightFrame = 3;
    DrawSettingsScreen(*bank_, song_, state);
    DrawCursorAt(150, 120, kNoMarkerHeld);
    CompareWithGolden("settings_screen");
}

TEST_F(GoldenScreensTest, RollScreenWithASignAwayFromTheCursor) {
    EditorState state;
    state.track = 1;
    DrawRollScreen(*bank_, song_, state);
    InputState input;
    input.cursorX = 320;  // on the sign's first place: it goes below
    input.cursorY = 30;
    ShowSign(state.sign, "UNDO PASTE", 0);
    // The keep area runs from 12 px left of and above the cursor to 16 px right of and below it,
    // which here is (308, 18) to (336, 46).
    const std::array<Cell, 1> keep{
        Cell{input.cursorX - 12, input.cursorY - 12, input.cursorX + 16, input.cursorY + 16}};
    DrawSign(*bank_, state.sign, 500, keep);
    // The cursor is drawn after the sign, so it lies on top.
    DrawCursor(*bank_, input, kNoMarkerHeld);
    CompareWithGolden("roll_screen_sign");
}

TEST_F(GoldenScreensTest, LowSpecPlayingScreen) {
    EditorState state;
    state.track = 2;
    state.playing = 1;
    state.options = kLowSpecOption;
    state.blockMode = kBlockClear;
    state.playCursor.position = 33;
    DrawRollScreen(*bank_, song_, state);
    CompareWithGolden("low_spec_playing");
}

// F1's page over the piano roll: every key, mouse action and button in two columns.
TEST_F(GoldenScreensTest, HelpPage) {
    EditorState state;
    state.track = 0;
    DrawRollScreen(*bank_, song_, state);
    // DrawHelpPage returns false when some entry found no room in either column.
    EXPECT_TRUE(DrawHelpPage(*bank_)) << "the help page is full: shorten its texts";
    // The cursor off the page, so that a screenshot can be compared with it.
    DrawCursorAt(636, 476, kNoMarkerHeld);
    CompareWithGolden("help_page");
}

// The editor's texts in Japanese, from the catalogue as a Japanese locale gets them.
class JapaneseScreensTest : public GoldenScreensTest {
  protected:
    // The base SetUp's skip only leaves that function, so IsSkipped is checked before the locale
    // is touched.
    void SetUp() override {
        GoldenScreensTest::SetUp();
        if (IsSkipped()) return;
        // LC_ALL is set before UseUserLanguage. The message locale is then read back to confirm
        // the system really has ja_JP.UTF-8.
        setenv("LC_ALL", "ja_JP.UTF-8", 1);
        UseUserLanguage();
        const char* now = std::setlocale(LC_MESSAGES, nullptr);
        ASSERT_TRUE(now != nullptr && std::string(now) == "ja_JP.UTF-8")
            << "the locale ja_JP.UTF-8 is missing: run scripts/setup.sh as root";
        ASSERT_TRUE(UserLanguageTranslated()) << "no Japanese catalogue in the build tree";
        // A non-null translate also makes DrawHelpPage use the Japanese line height.
        japanese_.translate = ScreenText;
    }
    void TearDown() override {
        // The locale goes back to C, so later tests in the same process draw untranslated texts.
        setenv("LC_ALL", "C", 1);
        UseUserLanguage();
    }
    ScreenLanguage japanese_;
};

// Japanese letters take 12 px each; a character no sheet has, or a broken sequence,
// one blank; ASCII keeps its own widths.
TEST_F(GoldenScreensTest, JapaneseLettersBesideAscii) {
    // Widths are measured against the bank's own "A" and blank, so the checks hold whatever the
    // ASCII widths on the sheets are.
    const int a = PixelTextWidth(*bank_, "A");
    const int blank = PixelTextWidth(*bank_, " ");
    EXPECT_EQ(PixelTextWidth(*bank_, "保存"), 2 * kJapaneseAdvance);
    EXPECT_EQ(PixelTextWidth(*bank_, "A保A"), 2 * a + kJapaneseAdvance);
    EXPECT_EQ(PixelTextWidth(*bank_, "\u20AC"), blank);    // the euro sign: on no sheet
    EXPECT_EQ(PixelTextWidth(*bank_, "\xE4\xBF"), blank);  // cut short
    EXPECT_EQ(PixelTextWidth(*bank_,
                             "\xE4\xBF"
                             "A"),
              blank + a);  // cut short by a letter
    // DrawPixelText returns the x just past its text: 10, plus one A, plus one Japanese advance.
    EXPECT_EQ(DrawPixelText(*bank_, 10, 100, "A保", TextColour::Yellow), 10 + a + kJapaneseAdvance);
}

TEST_F(JapaneseScreensTest, HelpPage) {
    EditorState state;
    state.track = 0;
    DrawRollScreen(*bank_, song_, state);
    EXPECT_TRUE(DrawHelpPage(*bank_, japanese_))
        << "the Japanese help page is full: shorten its texts";
    DrawCursorAt(636, 476, kNoMarkerHeld);
    CompareWithGolden("help_page_ja");
}

TEST_F(JapaneseScreensTest, UndoSignAndPanelTip) {
    EditorState state;
    state.track = 1;
    DrawRollScreen(*bank_, song_, state);
    ShowSign(state.sign, "UNDO PASTE", 0);
    // No area is passed to keep clear of the sign.
    DrawSign(*bank_, state.sign, 500, {}, japanese_);
    // PanelTipAt picks the tip under the cursor spot. If it found none, the -1 would make
    // DrawPanelTip draw nothing.
    DrawPanelTip(*bank_, PanelTipAt(560, 420), japanese_);
    DrawCursorAt(560, 420, kNoMarkerHeld);
    CompareWithGolden("roll_screen_sign_ja");
}

// The tip of the play button, and the drum names of Track P.
TEST_F(GoldenScreensTest, PanelTipOverTheDrumTrack) {
    EditorState state;
    state.track = 3;
    DrawRollScreen(*bank_, song_, state);
    DrawPanelTip(*bank_, PanelTipAt(560, 420));
    DrawCursorAt(560, 420, kNoMarkerHeld);
    CompareWithGolden("panel_tip");
}

TEST_F(GoldenScreensTest, SplashBounceRising) {
    BounceState bounce;
    // The bounce state is carried through 80 frames, each drawn on a cleared page, and only the
    // last frame's page is compared.
    for (int frame = 0; frame < 80; ++frame) {
        bank_->ClearBackBuffer();
        DrawLogo(*bank_, 55);
        DrawSplashBounce(*bank_, bounce);
    }
    CompareWithGolden("splash_bounce");
}

}  // namespace
