// Every text of the programs' message boxes, questions and dialogs in both languages: a
// Japanese locale gives the Japanese texts exactly, any other locale the English ones.
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/display/help_page.h"
#include "editor/display/japanese_glyphs.h"
#include "editor/display/sign.h"
#include "editor/display/surface_bank.h"
#include "editor/history/undo_history.h"
#include "editor/interaction/edit_commands.h"
#include "editor/interaction/note_entry.h"
#include "editor/recovery/recovery_keeper.h"
#include "editor/recovery/recovery_offer.h"
#include "editor/shell/editor_shell.h"
#include "platform/file_dialogs.h"
#include "platform/gettext/user_language.h"
#include "song/instrument_presets.h"
#include "song/song_file.h"
#include "tests/support/recording_display.h"
#include "tests/support/recording_messages.h"
#include "tests/support/scripted_questions.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Message boxes that speak the user's language, as the programs' own do.
struct TranslatingMessages : RecordingMessages {
    // Routing texts through UserText records boxes as the user would see them in the current
    // locale.
    TranslatingMessages() { translate = UserText; }
};

// Sets the locale the way a user's environment does; false when the system lacks it.
bool UseLocale(const char* lang, const char* language = nullptr) {
    // LC_MESSAGES is cleared so LC_ALL decides the messages locale. LANGUAGE is set only when
    // asked, and otherwise removed so an earlier test's value cannot leak.
    unsetenv("LC_MESSAGES");
    setenv("LC_ALL", lang, 1);
    setenv("LANG", lang, 1);
    if (language != nullptr) {
        setenv("LANGUAGE", language, 1);
    } else {
        unsetenv("LANGUAGE");
    }
    UseUserLanguage();
    // Querying with nullptr returns the locale now in force; a name other than lang means the
    // system could not switch to it.
    const char* now = std::setlocale(LC_MESSAGES, nullptr);
    return now != nullptr && std::string(now) == lang;
}

class UserTextsTest : public ::testing::Test {
  protected:
    // Going back to C keeps a Japanese locale from reaching later tests.
    void TearDown() override { UseLocale("C"); }
    void UseJapanese() {
        ASSERT_TRUE(UseLocale("ja_JP.UTF-8"))
            << "the locale ja_JP.UTF-8 is missing: run scripts/setup.sh as root";
    }
};

// english is what the code passes to UserText; japanese is the exact expected result under
// ja_JP.UTF-8.
struct TextCase {
    std::string_view english;
    const char* japanese;
};

// The original programs' texts (their boxes, question and dialog titles) and ours.
const TextCase kTexts[] = {
    {kInvalidSongText, "これは有効なZQKファイルではありません"},
    {kSurfaceNumberTooLargeText, "ｻｰﾌｪｽNOが最大値を超えている"},
    {kSurfaceInUseText, "no%dのｻｰﾌｪｽは使用中"},
    {kOpenDialogTitle, "ファイルの読み込み"},
    {kSaveDialogTitle, "ファイルの保存"},
    {"%s\nThis file does not exist.\nCreate it?",
     "%s\nこのファイルは存在しません。\nファイルを作成しますか?"},
    {kSaveFailedText, "ファイルを保存できませんでした"},
    {kRestoreQuestionText, "保存されていない変更が残っています。復元しますか？"},
    {kBrokenCopyText, "復元用のコピーを読み込めません。%s として残しました。"},
    {kCopyWithoutFileText,
     "復元用のコピーの曲ファイルがありません。コピーは %s として残しました。"},
    {kExportNoFileText, "曲にまだファイルがないため、書き出す場所がありません。"},
    {kExportSongFailedText, "曲をループとして書き出せません: %s"},
    {kExportWriteFailedText, "%s に書き込めませんでした: %s"},
    {"Yes", "はい"},
    {"No", "いいえ"},
};

// The captions, English in the original programs, stay so in every language; ours follow
// them. So does the original display error.
const std::string_view kEnglishEverywhere[] = {
    kInvalidSongCaption,           kNoDisplayText,       kNoDisplayCaption,
    kSurfaceNumberTooLargeCaption, kSurfaceInUseCaption, kSaveFailedCaption,
    kRestoreQuestionCaption,       kRecoveryCaption,     kExportSongCaption,
};

TEST_F(UserTextsTest, AJapaneseLocaleGivesTheJapaneseTexts) {
    UseJapanese();
    for (const TextCase& c : kTexts) EXPECT_EQ(UserText(c.english), c.japanese) << c.english;
    // The captions and the display error come back unchanged even under Japanese.
    for (std::string_view text : kEnglishEverywhere) EXPECT_EQ(UserText(text), text);
}

TEST_F(UserTextsTest, EveryOtherLocaleGivesEnglish) {
    // LANGUAGE asks for Japanese too: the C locale must still give English.
    for (const auto& [lang, language] : {std::pair<const char*, const char*>{"C", nullptr},
                                         {"C", "ja"},
                                         {"C.UTF-8", nullptr},
                                         {"POSIX", nullptr},
                                         {"xx_YY.UTF-8", nullptr}}) {
        // The result is ignored: a missing locale such as xx_YY still leaves a non-Japanese one,
        // which is all this loop needs.
        UseLocale(lang, language);
        for (const TextCase& c : kTexts) EXPECT_EQ(UserText(c.english), c.english) << lang;
    }
    // An empty text must come back empty, not as whatever the catalogue holds for it.
    EXPECT_EQ(UserText(""), "");
}

// True when the editor's letters can draw every character of `text`: ASCII, or a
// character of the Japanese sheet.
bool Drawable(std::string_view text) {
    const std::u32string_view sheet = kJapaneseGlyphs;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte gives the UTF-8 length: below 0x80 one byte, 0xE0 to 0xEF three, 0xF0 and
        // up four, else two.
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        // The mask keeps the lead byte's payload bits: 0x7F for one byte, 0x1F for two, 0x0F for
        // three, 0x07 for four. For example, é (C3 A9) gives 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 =
        // 0xE9.
        char32_t c = lead & (0x7F >> (length == 1 ? 0 : length));
        for (int k = 1; k < length; ++k)
            c = c << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
        // ASCII is always drawable; any other code point must appear somewhere in the Japanese
        // sheet.
        if (c >= 0x80 && sheet.find(c) == std::u32string_view::npos) return false;
        at += static_cast<std::size_t>(length);
    }
    return true;
}

// Every sign the editor shows, as ShowSign keeps it.
std::vector<std::string> EverySign() {
    // The fixed signs are listed as written, before ShowSign stores them.
    std::vector<std::string> signs = {"SAVED",  "EXPORTED",          "COPIED",           "CUT",
                                      "PASTED", "INSTRUMENT COPIED", "INSTRUMENT PASTED"};
    for (std::string_view s : {kOutOfRangeSign, kMelodicOnDrumsSign, kDrumsOnMelodicSign,
                               kRecordOnSign, kRecordOffSign, kRecoveryFailedSign}) {
        signs.emplace_back(s);
    }
    // Each UndoKind from 0 up to Instrument gets an UNDO and a REDO sign built from its word.
    for (int kind = 0; kind <= static_cast<int>(UndoKind::Instrument); ++kind) {
        for (const char* verb : {"UNDO ", "REDO "})
            signs.push_back(verb + std::string(UndoKindWord(static_cast<UndoKind>(kind))));
    }
    // The preset keys' signs: capitals, "12.5%" as "12-5".
    const auto preset = [](std::string text, std::string_view name) {
        // '%' is dropped, '.' becomes '-' and letters are capitalised, so "12.5%" gives "12-5".
        for (char c : name) {
            if (c != '%')
                text.push_back(
                    c == '.' ? '-'
                             : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        }
        return text;
    };
    // Presets 1 through 9 each give a WAVE sign and an ENVELOPE sign.
    for (int n = 1; n <= 9; ++n) {
        signs.push_back(preset("WAVE ", WavePresetName(n)));
        signs.push_back(preset("ENVELOPE ", EnvelopePresetName(n)));
    }
    // Each text is replaced by what the Sign holds after ShowSign, read as a C string, so the
    // checks below use the stored form.
    for (std::string& text : signs) {
        Sign sign;
        ShowSign(sign, text, 0);
        text = sign.text.data();
    }
    return signs;
}

// The signs, the help page and the tips: in Japanese, each text has a translation the
// editor's letters can draw; elsewhere the editor draws them in English.
TEST_F(UserTextsTest, TheEditorsOwnTextsInBothLanguages) {
    UseJapanese();
    EXPECT_TRUE(UserLanguageTranslated());
    // The translator is ScreenText, which reads the catalogue of the locale just set.
    const ScreenLanguage japanese{ScreenText};
    std::vector<std::string> texts = {"ZQK Editor: keys, mouse and buttons",
                                      "Any key or click closes this page.",
                                      "Buttons, tabs and boxes"};
    // Help entries and panel tips are checked with the three fixed page texts above.
    for (const HelpEntry& entry : kHelpEntries) texts.emplace_back(entry.what);
    for (const PanelTip& tip : kPanelTips) {
        texts.emplace_back(tip.what);
        // The option boxes keep their labels' names.
        if (std::string_view(tip.name) != "LOOP" && std::string_view(tip.name) != "LOW SPEC")
            texts.emplace_back(tip.name);
    }
    for (const std::string& text : texts) {
        const std::string shown = japanese.Text(text);
        // The translation must differ from the English, so a text left untranslated fails here.
        EXPECT_NE(shown, text) << "no Japanese for the screen text \"" << text << '"';
        EXPECT_TRUE(Drawable(shown)) << shown << ": a letter the Japanese sheet lacks; run artgen";
    }
    for (const std::string& sign : EverySign()) {
        const std::string shown = SignInLanguage(sign, japanese);
        EXPECT_NE(shown, sign) << "no Japanese for the sign \"" << sign << '"';
        // A sign must not keep an unfilled %s after translation.
        EXPECT_EQ(shown.find("%s"), std::string::npos) << shown;
        EXPECT_TRUE(Drawable(shown)) << shown << ": a letter the Japanese sheet lacks; run artgen";
    }
    // Two exact samples pin down how a translated sign and a tip with its key are put together.
    EXPECT_EQ(SignInLanguage("UNDO NOTE", japanese), "取り消し: ノート");
    EXPECT_EQ(PanelTipText(kHelpTip, japanese), "ヘルプ (F1)");
    // Outside Japanese the catalogue is reported as untranslated and ScreenText returns its input.
    for (const char* lang : {"C", "C.UTF-8", "xx_YY.UTF-8"}) {
        UseLocale(lang);
        EXPECT_FALSE(UserLanguageTranslated()) << lang;
        EXPECT_EQ(ScreenText("Play"), "Play") << lang;
    }
}

// The design's boxes shown by the editor's own code, filled in after translation.
TEST_F(UserTextsTest, TheEditorsBoxesInBothLanguages) {
    // Both languages run the same steps; only the expected boxes differ.
    for (const bool japanese : {true, false}) {
        if (japanese) {
            UseJapanese();
        } else {
            UseLocale("C");
        }
        RecordingDisplay display;
        TranslatingMessages messages;
        SurfaceBank bank(&display, messages,
                         [](std::string_view) { return std::span<const std::uint8_t>{}; });
        ASSERT_TRUE(bank.InitDisplay(640, 480, true));
        ASSERT_TRUE(bank.CreateBlankSurface(4, 4, 37));
        // The second surface on number 37 produces the "in use" box, with 37 filled in for %d.
        bank.CreateBlankSurface(4, 4, 37);
        // Number 512 produces the "above the limit" box.
        bank.CreateBlankSurface(4, 4, 512);
        // A display started with windowReady false produces the display error box and returns
        // false.
        EXPECT_FALSE(bank.InitDisplay(640, 480, false));
        // Texts and captions are compared exactly, including the two captions' different capitals.
        // The display error stays English in both languages.
        const std::vector<RecordingMessages::Box> expected =
            japanese ? std::vector<RecordingMessages::Box>{{"no37のｻｰﾌｪｽは使用中", "Push Return"},
                                                           {"ｻｰﾌｪｽNOが最大値を超えている",
                                                            "Push return"},
                                                           {"DirectDrawCreate Error", "Message"}}
                     : std::vector<RecordingMessages::Box>{
                           {"Surface no37 is already in use.", "Push Return"},
                           {"The surface number is above the limit.", "Push return"},
                           {"DirectDrawCreate Error", "Message"}};
        EXPECT_EQ(messages.shown, expected);
    }
}

TEST_F(UserTextsTest, ARecoveryCopyKeptAsideIsNamedInBothLanguages) {
    const TempFolder folder("zqk-texts");
    const fs::path dir = folder.Dir();
    for (const bool japanese : {true, false}) {
        // The second copy kept aside is numbered: an earlier one is never replaced.
        const std::string aside =
            (dir / (japanese ? "copy%s.zqkr.broken" : "copy%s.zqkr.2.broken")).string();
        if (japanese) {
            UseJapanese();
        } else {
            UseLocale("C");
        }
        // The literal %s in the file name checks that filling the message does not treat the path
        // as a placeholder.
        const std::string copy = (dir / "copy%s.zqkr").string();  // a % in the name stays
        // The copy's contents cannot be read as a recovery copy, so OfferRecovery sets it aside
        // instead of restoring.
        std::ofstream(copy) << "not a copy";
        Song song;
        ScriptedQuestions questions;
        TranslatingMessages messages;
        // Exactly one box is expected: the one that names where the unreadable copy was kept.
        OfferRecovery(copy, "key", (dir / "song.zqk").string(), true, song, questions, messages);
        ASSERT_EQ(messages.shown.size(), 1u);
        // The aside path appears intact, %s included, inside the translated or English sentence.
        EXPECT_EQ(messages.shown[0].text,
                  japanese ? "復元用のコピーを読み込めません。" + aside + " として残しました。"
                           : "The recovery copy cannot be used; it was kept as " + aside + ".");
        EXPECT_EQ(messages.shown[0].caption, "Recovery");
    }
}

// Inserted values are not scanned again, so "/a/%s.wav" stays as given.
TEST(FillIn, ReplacesPlaceholdersInOrderOnce) {
    EXPECT_EQ(FillIn("%s could not be written: %s.", {"/a/%s.wav", "disk full"}),
              "/a/%s.wav could not be written: disk full.");
    EXPECT_EQ(FillIn("no%dのｻｰﾌｪｽ", {"511"}), "no511のｻｰﾌｪｽ");
    // A % not followed by a placeholder letter is left as it is.
    EXPECT_EQ(FillIn("100% sure %s", {"x"}), "100% sure x");
    // With fewer values than placeholders, the extra placeholders stay unfilled.
    EXPECT_EQ(FillIn("%s and %s", {"one"}), "one and %s");
    // A trailing lone % is kept.
    EXPECT_EQ(FillIn("ends with %", {"x"}), "ends with %");
}

TEST(CatalogueFolder, InstalledBesideTheProgramElseTheBuildTree) {
    const TempFolder folder("zqk-prefix");
    const fs::path prefix = folder.Dir();
    fs::create_directories(prefix / "bin");
    // A bin folder without share/locale beside it falls back to the build tree's folder.
    EXPECT_EQ(CatalogueFolder((prefix / "bin/zqk-editor").string(), "/build/locale"),
              "/build/locale");
    fs::create_directories(prefix / "share/locale");
    // Once prefix/share/locale exists next to the program's bin folder, that folder is chosen.
    EXPECT_EQ(CatalogueFolder((prefix / "bin/zqk-editor").string(), "/build/locale"),
              (prefix / "share/locale").string());
    // A program in the build tree has no share/locale beside it, so the fallback applies.
    EXPECT_EQ(CatalogueFolder("/build/editor/app/editor", "/build/locale"), "/build/locale");
    // An empty program path also gives the fallback.
    EXPECT_EQ(CatalogueFolder("", "/build/locale"), "/build/locale");
}

}  // namespace
