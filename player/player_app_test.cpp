/*
 * Exercises PlayerApp against recording fakes and songs written into a test folder. The fixture's
 * StepControl keeps a log of calls as strings, and its rebuildVoices callback appends to that same
 * log, so each test can check the exact order of timer, voice and position steps. The dialog fake
 * answers from a queue the test fills beforehand, and the message fake records every box it shows.
 * Most tests press the window's buttons by client position, so they go through Press and
 * HitPlayerButton as well as PlayerCommand.
 */
#include "player/player_app.h"

#include <gtest/gtest.h>

#include <cstring>

#include "song/song_file.h"
#include "tests/support/player/player_test_support.h"

namespace {

using Log = std::vector<std::string>;

// The one box expected when a file opens but is not a song, with untranslated texts.
const std::vector<RecordingMessages::Box> kInvalidMessage{{kInvalidSongText, kInvalidSongCaption}};

// Client positions inside each face.
constexpr int kRewindX = 20, kPlayX = 70, kStopX = 120, kOpenX = 170, kFaceY = 66;

class PlayerAppTest : public testing::Test {
  protected:
    // The members app refers to are declared before it, so they are built before app takes
    // references to them.
    PlayerAppTest()
        : folder("player_app_test"),
          app(song, PlayerServices{steps, dialogs, messages, [this](Song& s) {
                                       // Voices are rebuilt only for a song whose tracks exist.
                                       EXPECT_FALSE(s.tracks[0].empty() && s.header.musicSize != 0);
                                       // Logged with the song's wait, so the tests can tell
                                       // whether the old song or the new one got its voices
                                       // rebuilt.
                                       steps.log.push_back("RebuildVoices " +
                                                           std::to_string(s.header.musicWait));
                                   }}) {}

    // Queues one answer and then presses Open, so every log from this starts with the "Stop" that
    // Press issues before the dialog.
    void ChooseInDialog(int result, const std::string& path) {
        dialogs.answers.push_back({result, path, {}});
        app.Press(kOpenX, kFaceY);
    }

    // Loads a first song through the open button and forgets the calls.
    void LoadFirstSong(std::uint32_t wait = 40) {
        ChooseInDialog(kDialogReadable, folder.WriteSong("first.zqk", wait));
        ASSERT_TRUE(app.SongLoaded());
        // Later expectations compare only calls made after the first song is in place.
        steps.log.clear();
    }

    SongFolder folder;
    Song song;
    RecordingSteps steps;
    ScriptedDialogs dialogs;
    RecordingMessages messages;
    PlayerApp app;
};

// Play checks songLoaded_ first, so neither the press nor the direct command reaches the steps,
// yet the command still returns 1.
TEST_F(PlayerAppTest, PlayBeforeAnySongDoesNothing) {
    app.Press(kPlayX, kFaceY);
    EXPECT_EQ(app.PlayerCommand(kCommandPlay), 1);
    EXPECT_EQ(steps.log, Log{});
    EXPECT_FALSE(app.SongLoaded());
}

// WriteSong's arguments here are the wait 40, 32 steps and a loop end of 16, as the header checks
// below confirm.
TEST_F(PlayerAppTest, OpenStopsFirstThenLoadsWithTheTimerStoppedAndWaitsBeforeStepZero) {
    const std::string path = folder.WriteSong("a.zqk", 40, 32, 16);
    ChooseInDialog(kDialogReadable, path);
    EXPECT_EQ(steps.log,
              (Log{"Stop", "StopStepTimer", "StartStepTimer 40", "RebuildVoices 40", "Rewind"}));
    EXPECT_TRUE(app.SongLoaded());
    EXPECT_EQ(app.Path(), path);
    EXPECT_EQ(song.header.musicWait, 40u);
    EXPECT_EQ(song.header.loopEnd, 16u);
    EXPECT_EQ(song.tracks[0].size(), 32u);
    ASSERT_EQ(dialogs.openCalls.size(), 1u);
    EXPECT_EQ(dialogs.openCalls[0].title, "Open Song");
    EXPECT_FALSE(dialogs.openCalls[0].createPrompt);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlayerAppTest, PlayAfterLoadThenStopThenPlayAgain) {
    LoadFirstSong();
    app.Press(kPlayX, kFaceY);
    app.Press(kStopX, kFaceY);
    app.Press(kPlayX, kFaceY);
    // Stop does not rewind: play goes on with the step after the last one played.
    EXPECT_EQ(steps.log, (Log{"Play", "Stop", "Play"}));
}

// The Rewind pressed before any song is logged too, but LoadFirstSong clears it, so only the calls
// after the load are compared.
TEST_F(PlayerAppTest, RewindOnlyMovesThePositionInEveryState) {
    app.Press(kRewindX, kFaceY);
    LoadFirstSong();
    app.Press(kPlayX, kFaceY);
    app.Press(kRewindX, kFaceY);
    EXPECT_EQ(steps.log, (Log{"Play", "Rewind"}));
}

TEST_F(PlayerAppTest, OpenThenCancelKeepsTheOldSongStopped) {
    LoadFirstSong(40);
    app.Press(kPlayX, kFaceY);
    const SongHeader before = song.header;
    ChooseInDialog(kDialogCancelled, "");
    EXPECT_EQ(steps.log, (Log{"Play", "Stop"}));
    EXPECT_EQ(std::memcmp(&before, &song.header, sizeof before), 0);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(app.OpenAndLoadSong(), 0);
}

// IsSong refuses the file before any load command is sent, so the step timer is never stopped and
// only the Open press's Stop is logged.
TEST_F(PlayerAppTest, InvalidFileShowsTheMessageAndKeepsTheOldSong) {
    LoadFirstSong(40);
    const std::string junk = folder.WriteBytes("junk.zqk", "ZQ-not a song at all");
    // In the user's language: here, the texts in brackets.
    messages.translate = [](std::string_view english) {
        return std::string("[").append(english).append("]");
    };
    ChooseInDialog(kDialogReadable, junk);
    EXPECT_EQ(messages.shown, (std::vector<RecordingMessages::Box>{
                                  {"[This is not a valid ZQK file.]", "[File error!]"}}));
    EXPECT_EQ(steps.log, Log{"Stop"});  // the timer keeps running for the old song
    EXPECT_EQ(song.header.musicWait, 40u);
    EXPECT_EQ(song.tracks[0].size(), 64u);
}

// Called directly instead of through the button, so no Stop is logged, and kDialogNewFile only
// records the path.
TEST_F(PlayerAppTest, ChosenFileThatDoesNotOpenLoadsNothingSilently) {
    LoadFirstSong(40);
    dialogs.answers.push_back({kDialogNewFile, folder.PathOf("missing.zqk"), {}});
    EXPECT_EQ(app.OpenAndLoadSong(), 1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(steps.log, Log{});
    EXPECT_EQ(song.header.musicWait, 40u);
}

TEST_F(PlayerAppTest, SecondLoadReplacesTheSongAndRestartsTheTimerWithItsWait) {
    LoadFirstSong(40);
    app.Press(kPlayX, kFaceY);
    ChooseInDialog(kDialogReadable, folder.WriteSong("second.zqk", 125, 16, 16));
    EXPECT_EQ(steps.log, (Log{"Play", "Stop", "StopStepTimer", "StartStepTimer 125",
                              "RebuildVoices 125", "Rewind"}));
    EXPECT_EQ(song.tracks[3].size(), 16u);
}

// The read fails and the path no longer opens, so no message is shown and the timer stays stopped;
// Load still rebuilds the old song's voices (wait 40) and rewinds.
TEST_F(PlayerAppTest, LoadOfAFileGoneMeanwhileKeepsTheOldSongWithTheTimerStopped) {
    LoadFirstSong(40);
    app.PlayerCommand(kCommandStop);
    app.PlayerCommand(kCommandLoad, folder.PathOf("gone.zqk"));
    EXPECT_EQ(steps.log, (Log{"Stop", "StopStepTimer", "RebuildVoices 40", "Rewind"}));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(song.header.musicWait, 40u);
}

// songLoaded_ is still false, so nothing is rebuilt, and the following Play adds nothing after
// Rewind.
TEST_F(PlayerAppTest, FirstLoadThatFailsRebuildsNothing) {
    app.PlayerCommand(kCommandLoad, folder.PathOf("gone.zqk"));
    EXPECT_EQ(steps.log, (Log{"StopStepTimer", "Rewind"}));
    app.PlayerCommand(kCommandPlay);
    EXPECT_EQ(steps.log.back(), "Rewind");
}

// Only a header, with musicSize one above the limit. The single message comes from
// LoadSongStopped's refused-header branch, which restarts the timer with the old wait of 40; Load
// then rebuilds the old song.
TEST_F(PlayerAppTest, RefusedHeaderIsReportedAndTheOldSongStaysPlayable) {
    LoadFirstSong(40);
    Song huge;
    InitNewSong(huge);
    huge.header.musicSize = kMaxLoadableMusicSize + 1;
    std::string bytes(reinterpret_cast<const char*>(&huge.header), sizeof huge.header);
    const std::string path = folder.WriteBytes("huge.zqk", bytes);
    ChooseInDialog(kDialogReadable, path);
    EXPECT_EQ(messages.shown, kInvalidMessage);
    EXPECT_EQ(steps.log,
              (Log{"Stop", "StopStepTimer", "StartStepTimer 40", "RebuildVoices 40", "Rewind"}));
    EXPECT_EQ(song.tracks[0].size(), 64u);
}

TEST_F(PlayerAppTest, SongNamedAtStartIsLoadedAndPlayedFromStepZero) {
    const std::string path = folder.WriteSong("named.zqk", 60);
    EXPECT_EQ(app.OpenSongFile(path), 1);
    EXPECT_EQ(steps.log, (Log{"Stop", "StopStepTimer", "StartStepTimer 60", "RebuildVoices 60",
                              "Rewind", "Play"}));
    EXPECT_EQ(app.Path(), path);
    EXPECT_TRUE(dialogs.openCalls.empty());
}

// A path that does not open returns 1 silently; "hello" opens but is no song, so the message is
// shown and 0 returned. Each call logs its own Stop.
TEST_F(PlayerAppTest, SongNamedAtStartThatIsMissingOrInvalid) {
    EXPECT_EQ(app.OpenSongFile(folder.PathOf("nothing-here.zqk")), 1);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(app.OpenSongFile(folder.WriteBytes("text.zqk", "hello")), 0);
    EXPECT_EQ(messages.shown, kInvalidMessage);
    EXPECT_EQ(steps.log, (Log{"Stop", "Stop"}));
    EXPECT_FALSE(app.SongLoaded());
}

TEST_F(PlayerAppTest, DroppedSongWhilePlayingStopsBeforeLoading) {
    LoadFirstSong(40);
    app.Press(kPlayX, kFaceY);
    app.OpenSongFile(folder.WriteSong("dropped.zqk", 80));
    EXPECT_EQ(steps.log, (Log{"Play", "Stop", "StopStepTimer", "StartStepTimer 80",
                              "RebuildVoices 80", "Rewind", "Play"}));
}

// Only code & 0xFF is used: -1 gives 255 and 0x102 gives 2, both unknown; 0x101 acts as Play (1)
// and 0x300 as Rewind (0).
TEST_F(PlayerAppTest, CommandCodesUseTheLowByteAndUnknownOnesDoNothing) {
    LoadFirstSong();
    for (int code : {2, 5, 255, -1, 0x102}) EXPECT_EQ(app.PlayerCommand(code), 1);
    EXPECT_EQ(steps.log, Log{});
    EXPECT_EQ(app.PlayerCommand(0x101), 1);
    EXPECT_EQ(app.PlayerCommand(0x300), 1);
    EXPECT_EQ(steps.log, (Log{"Play", "Rewind"}));
}

// A press with clicks 2 returns early, so the queued cancel answer is taken only by the first Open
// press.
TEST_F(PlayerAppTest, SecondPressOfADoubleClickDoesNothing) {
    LoadFirstSong();
    app.Press(kRewindX, kFaceY, 1);
    app.Press(kRewindX, kFaceY, 2);
    EXPECT_EQ(steps.log, Log{"Rewind"});
    dialogs.answers.push_back({kDialogCancelled, "", {}});
    app.Press(kOpenX, kFaceY, 1);
    app.Press(kOpenX, kFaceY, 2);
    EXPECT_EQ(dialogs.openCalls.size(), 2u);  // one from LoadFirstSong, one now
}

struct HitCase {
    int x, y;
    PlayerButton expected;
};

class HitTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FacesWithoutTheirLightEdges) {
    const HitCase& c = GetParam();
    EXPECT_EQ(HitPlayerButton(static_cast<std::uint16_t>(c.x), static_cast<std::uint16_t>(c.y)),
              c.expected)
        << c.x << "," << c.y;
}

// The faces' edges at x 2, 50, 98, 146, 194 and y 50, 82 hit nothing, and so do the largest 16-bit
// values.
INSTANTIATE_TEST_SUITE_P(
    Points, HitTest,
    testing::Values(HitCase{3, 51, PlayerButton::Rewind}, HitCase{49, 81, PlayerButton::Rewind},
                    HitCase{51, 51, PlayerButton::Play}, HitCase{97, 81, PlayerButton::Play},
                    HitCase{99, 60, PlayerButton::Stop}, HitCase{145, 60, PlayerButton::Stop},
                    HitCase{147, 70, PlayerButton::Open}, HitCase{193, 70, PlayerButton::Open},
                    HitCase{0, 60, PlayerButton::None}, HitCase{2, 60, PlayerButton::None},
                    HitCase{50, 60, PlayerButton::None}, HitCase{98, 60, PlayerButton::None},
                    HitCase{146, 60, PlayerButton::None}, HitCase{194, 60, PlayerButton::None},
                    HitCase{195, 60, PlayerButton::None}, HitCase{20, 50, PlayerButton::None},
                    HitCase{20, 82, PlayerButton::None}, HitCase{20, 10, PlayerButton::None},
                    HitCase{65535, 60, PlayerButton::None},
                    HitCase{20, 65535, PlayerButton::None}));

TEST(HitPressTest, NegativeCoordinatesHitNothing) {
    RecordingSteps steps;
    ScriptedDialogs dialogs;
    RecordingMessages messages;
    Song song;
    PlayerApp app(song, PlayerServices{steps, dialogs, messages, [](Song&) {}});
    // -66 likewise becomes 65470, far below the faces' rows.
    app.Press(-20, 66);  // 65516 as an unsigned 16-bit value
    app.Press(20, -66);
    EXPECT_TRUE(steps.log.empty());
}

}  // namespace
