// Recovery copies on real files: the writer, when copies are written, and the offer
// to restore one at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/recovery/recovery_copy.h"
#include "editor/recovery/recovery_keeper.h"
#include "editor/recovery/recovery_offer.h"
#include "editor/recovery/recovery_writer.h"
#include "platform/host_loop/run_soon_task_runner.h"
#include "platform/threads/thread_task_runner.h"
#include "song/song_file.h"
#include "song/song_image.h"
#include "tests/support/recording_messages.h"
#include "tests/support/scripted_questions.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

Song SampleSong(StepWord mark) {
    Song song;
    InitNewSong(song);
    song.tracks[2][9] = mark;
    return song;
}

TEST(RecoveryCopy, TheKeyIsTheSongsOneName) {
    EXPECT_EQ(RecoverySongKey("/tmp/../tmp/x.zqk"), "/tmp/x.zqk");
}

TEST(RecoveryWriter, WritesAtomicallyAndRemovesInOrder) {
    TempFolder dir("recovery_test");
    const std::string copyPath = dir.Path("deep/er/copy.zqkr");
    ThreadTaskRunner writerThread;
    RecoveryWriter writer(copyPath, "/song.zqk", writerThread);
    writer.Write(SampleSong(7));
    writer.Flush();
    auto copy = DecodeRecoveryCopy(*ReadWholeFile(copyPath));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->song, SongFileBytes(SampleSong(7)));
    EXPECT_EQ(copy->songKey, "/song.zqk");
    EXPECT_EQ(fs::status(fs::path(copyPath).parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);
    // A removal and then a write: the write wins; a write and then a removal: nothing.
    writer.Remove();
    writer.Write(SampleSong(8));
    writer.Flush();
    EXPECT_EQ(DecodeRecoveryCopy(*ReadWholeFile(copyPath))->song, SongFileBytes(SampleSong(8)));
    writer.Write(SampleSong(9));
    writer.Remove();
    writer.Flush();
    EXPECT_FALSE(fs::exists(copyPath));
    // Nothing but the copy is left in the folder (no temporary files).
    EXPECT_TRUE(fs::is_empty(fs::path(copyPath).parent_path()));
}

// On a host with one thread the writes wait for the host's loop, and a newer copy
// still replaces one not yet written.
TEST(RecoveryWriter, OnOneThreadWritesWhenTheHostRunsTheQueue) {
    TempFolder dir("recovery_test");
    const std::string copyPath = dir.Path("copy.zqkr");
    RunSoonTaskRunner host;
    RecoveryWriter writer(copyPath, "/song.zqk", host);
    writer.Write(SampleSong(7));
    writer.Write(SampleSong(8));
    EXPECT_FALSE(fs::exists(copyPath)) << "never inside the frame";
    EXPECT_EQ(host.Waiting(), 1u) << "one drain for both";
    EXPECT_EQ(host.RunPending(), 1u);
    EXPECT_EQ(writer.WritesDone(), 1u);
    EXPECT_EQ(DecodeRecoveryCopy(*ReadWholeFile(copyPath))->song, SongFileBytes(SampleSong(8)));
    writer.Remove();
    EXPECT_TRUE(fs::exists(copyPath));
    writer.Flush();
    EXPECT_FALSE(fs::exists(copyPath));
    EXPECT_EQ(host.Waiting(), 0u);
}

TEST(RecoveryKeeper, WritesTwoSecondsAfterAChangeAndAtMostEveryTenSeconds) {
    TempFolder dir("recovery_test");
    Song song = SampleSong(1);
    ThreadTaskRunner writerThread;
    RecoveryWriter writer(dir.Path("c.zqkr"), "/s", writerThread);
    RecoveryKeeper keeper(song, writer);
    std::uint64_t changes = 0;
    auto frame = [&](std::uint32_t t) {
        keeper.AfterFrame(changes, t);
        writer.Flush();
        return writer.WritesDone();
    };
    EXPECT_EQ(frame(0), 0u);
    changes = 1;
    EXPECT_EQ(frame(1000), 0u);
    EXPECT_EQ(frame(2999), 0u);
    EXPECT_EQ(frame(3000), 1u) << "2 s after the change";
    changes = 2;
    EXPECT_EQ(frame(6000), 1u);
    EXPECT_EQ(frame(12999), 1u) << "not within 10 s of the last copy";
    EXPECT_EQ(frame(13000), 2u);
    // Changes without a pause still give a copy every 10 s.
    for (std::uint32_t t = 14000; t < 24000; t += 500) {
        ++changes;
        EXPECT_EQ(frame(t), 2u);
    }
    ++changes;
    EXPECT_EQ(frame(24000), 3u) << "10 s of changes since the first one not in a copy";
    // Without changes nothing more is written; a save removes the copy.
    EXPECT_EQ(frame(60000), 3u);
    keeper.SongSaved();
    writer.Flush();
    EXPECT_FALSE(fs::exists(dir.Path("c.zqkr")));
    EXPECT_FALSE(keeper.Unsaved());
    // A termination writes at once when there is unsaved work, and only then.
    keeper.WriteNow();
    writer.Flush();
    EXPECT_EQ(writer.WritesDone(), 3u);
    ++changes;
    frame(60100);
    keeper.WriteNow();
    writer.Flush();
    EXPECT_EQ(writer.WritesDone(), 4u);
}

struct OfferCase {
    const char* name;
    bool copyValid;
    bool copyDiffers;
    bool fileThere;
    Answer answer;
    RecoveryOutcome outcome;
    bool copyLeft;
    bool brokenLeft;
    int asked;
};

class RecoveryOfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(RecoveryOfferTest, OffersOnlyWhatDiffersAndNeverLoadsABrokenCopy) {
    const OfferCase& c = GetParam();
    TempFolder dir("recovery_test");
    const std::string songPath = dir.Path("song.zqk");
    const std::string copyPath = dir.Path("copy.zqkr");
    const Song onDisk = SampleSong(1);
    const Song recovered = SampleSong(c.copyDiffers ? 2 : 1);
    if (c.fileThere) {
        ASSERT_EQ(SaveSong(onDisk, songPath), 1);
    }
    auto bytes = EncodeRecoveryCopy({songPath, 1, SongFileBytes(recovered)});
    if (!c.copyValid) bytes.resize(bytes.size() - 3);
    ASSERT_TRUE(WriteFileAtomically(copyPath, bytes));

    Song song = onDisk;
    ScriptedQuestions questions;
    questions.answer = c.answer;
    RecordingMessages messages;
    EXPECT_EQ(OfferRecovery(copyPath, songPath, songPath, c.fileThere, song, questions, messages),
              c.outcome);
    EXPECT_EQ(questions.asked, c.asked);
    EXPECT_EQ(fs::exists(copyPath), c.copyLeft);
    EXPECT_EQ(fs::exists(copyPath + ".broken"), c.brokenLeft);
    ASSERT_EQ(messages.shown.size(), c.brokenLeft ? 1u : 0u);
    // The message names the whole path of the copy kept aside.
    if (c.brokenLeft) {
        EXPECT_NE(messages.shown[0].text.find(copyPath + ".broken"), std::string::npos)
            << messages.shown[0].text;
    }
    const Song& expected = c.outcome == RecoveryOutcome::Restored ? recovered : onDisk;
    EXPECT_EQ(SongFileBytes(song), SongFileBytes(expected));
}

const OfferCase kOfferCases[] = {
    {"DiffersYes", true, true, true, Answer::Yes, RecoveryOutcome::Restored, true, false, 1},
    {"DiffersNo", true, true, true, Answer::No, RecoveryOutcome::Declined, false, false, 1},
    // Told to end while asking: the copy stays for the next start.
    {"DiffersNoAnswer", true, true, true, Answer::None, RecoveryOutcome::None, true, false, 1},
    {"SameAsFile", true, false, true, Answer::Yes, RecoveryOutcome::None, true, false, 0},
    {"Broken", false, true, true, Answer::Yes, RecoveryOutcome::KeptAside, false, true, 0},
    {"FileGone", true, true, false, Answer::Yes, RecoveryOutcome::KeptAside, false, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, RecoveryOfferTest, ::testing::ValuesIn(kOfferCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two crashes of a song never saved: the second copy kept aside does not replace the first.
TEST(RecoveryOffer, ACopyKeptAsideNeverReplacesAnEarlierOne) {
    TempFolder dir("recovery_test");
    const std::string copyPath = dir.Path("copy.zqkr");
    const std::string songPath = dir.Path("never-saved.zqk");
    std::vector<std::vector<std::uint8_t>> written;
    for (StepWord mark : {StepWord{4}, StepWord{5}, StepWord{6}}) {
        written.push_back(EncodeRecoveryCopy({songPath, mark, SongFileBytes(SampleSong(mark))}));
        ASSERT_TRUE(WriteFileAtomically(copyPath, written.back()));
        Song song;
        ScriptedQuestions questions;
        RecordingMessages messages;
        EXPECT_EQ(OfferRecovery(copyPath, songPath, songPath, false, song, questions, messages),
                  RecoveryOutcome::KeptAside);
        EXPECT_FALSE(fs::exists(copyPath));
    }
    EXPECT_EQ(KeptAsideName(copyPath, 1), copyPath + ".broken");
    for (int n = 1; n <= 3; ++n) {
        const auto kept = ReadWholeFile(KeptAsideName(copyPath, n));
        ASSERT_TRUE(kept) << KeptAsideName(copyPath, n);
        EXPECT_EQ(*kept, written[static_cast<std::size_t>(n - 1)]) << n;
    }
    EXPECT_EQ(KeptAsideName(copyPath, 2), copyPath + ".2.broken");
}

// Closing without saving keeps the copy (a failed save and Cancel included); a
// termination writes it at once; a copy that cannot be written is reported once and
// tried again at the next change, without waiting out the 10 s.
TEST(RecoveryKeeper, DeclinedSaveKeepsTheCopyAndFailuresAreReported) {
    TempFolder dir("recovery_test");
    Song song = SampleSong(1);
    {
        ThreadTaskRunner writerThread;
        RecoveryWriter writer(dir.Path("c.zqkr"), "/s", writerThread);
        RecoveryKeeper keeper(song, writer);
        keeper.AfterFrame(0, 0);
        keeper.AfterFrame(1, 100);
        keeper.BeforeSavePrompt();
        keeper.SaveDeclined();
        writer.Flush();
        EXPECT_TRUE(fs::exists(dir.Path("c.zqkr")));
        song.tracks[0][0] = 3;
        keeper.AfterFrame(2, 200);
        keeper.Terminating();  // waits for the write itself
        EXPECT_EQ(DecodeRecoveryCopy(*ReadWholeFile(dir.Path("c.zqkr")))->song,
                  SongFileBytes(song));
    }
    // A folder that cannot be made: a file stands where it should be.
    ASSERT_TRUE(WriteFileAtomically(dir.Path("blocked"), {1}));
    ThreadTaskRunner writerThread;
    RecoveryWriter writer(dir.Path("blocked/c.zqkr"), "/s", writerThread);
    RecoveryKeeper keeper(song, writer);
    EXPECT_FALSE(keeper.TakeWriteFailure());
    keeper.AfterFrame(0, 0);
    keeper.AfterFrame(1, 100);
    keeper.AfterFrame(1, 2100);
    writer.Flush();
    EXPECT_EQ(writer.WritesDone(), 1u);
    EXPECT_TRUE(keeper.TakeWriteFailure());
    EXPECT_FALSE(keeper.TakeWriteFailure()) << "reported once";
    keeper.AfterFrame(2, 2500);
    keeper.AfterFrame(2, 4500);
    writer.Flush();
    EXPECT_EQ(writer.WritesDone(), 2u) << "tried again 2 s after the next change";
    EXPECT_TRUE(keeper.TakeWriteFailure());
}

TEST(RecoveryOffer, AnotherSongsCopyIsLeftAlone) {
    TempFolder dir("recovery_test");
    const std::string copyPath = dir.Path("copy.zqkr");
    ASSERT_TRUE(WriteFileAtomically(
        copyPath, EncodeRecoveryCopy({"/elsewhere.zqk", 1, SongFileBytes(SampleSong(3))})));
    Song song = SampleSong(1);
    ScriptedQuestions questions;
    RecordingMessages messages;
    EXPECT_EQ(OfferRecovery(copyPath, dir.Path("song.zqk"), dir.Path("song.zqk"), true, song,
                            questions, messages),
              RecoveryOutcome::None);
    EXPECT_TRUE(fs::exists(copyPath));
    EXPECT_EQ(questions.asked, 0);
}

}  // namespace
