#include "editor/recovery/recovery_offer.h"

#include <cstdio>

#include "base/file_system.h"
#include "editor/recovery/recovery_copy.h"
#include "song/song_file.h"

namespace {

RecoveryOutcome KeepAside(const std::string& copyPath, std::string_view text,
                          MessageBox& messages) {
    const std::string aside = KeepCopyAside(copyPath);
    // The whole path: the user has to find the file. Long lines are the box's to wrap.
    messages.Show(FillIn(messages.Translated(text), {aside.empty() ? copyPath : aside}),
                  messages.Translated(kRecoveryCaption));
    return RecoveryOutcome::KeptAside;
}

}  // namespace

std::string KeptAsideName(const std::string& copyPath, int number) {
    if (number <= 1) return copyPath + ".broken";
    return copyPath + "." + std::to_string(number) + ".broken";
}

std::string KeepCopyAside(const std::string& copyPath) {
    for (int number = 1; number <= kMaxKeptAside; ++number) {
        const std::string aside = KeptAsideName(copyPath, number);
        // Never onto an earlier copy kept aside.
        switch (MoveToFreeName(copyPath, aside)) {
            case MoveResult::Moved:
                return aside;
            case MoveResult::NameTaken:
                continue;
            case MoveResult::Failed:
                return {};
        }
    }
    return {};
}

RecoveryOutcome OfferRecovery(const std::string& copyPath, const std::string& songKey,
                              const std::string& songPath, bool songLoaded, Song& song,
                              QuestionBox& questions, MessageBox& messages) {
    if (!IsRegularFile(copyPath)) return RecoveryOutcome::None;
    const auto bytes = ReadWholeFile(copyPath);
    const auto copy = bytes ? DecodeRecoveryCopy(*bytes) : std::nullopt;
    if (!copy) return KeepAside(copyPath, kBrokenCopyText, messages);
    // Another song's path with the same hash: not ours to judge.
    if (copy->songKey != songKey) return RecoveryOutcome::None;
    if (!songLoaded) return KeepAside(copyPath, kCopyWithoutFileText, messages);
    const auto file = ReadWholeFile(songPath);
    if (file && *file == copy->song) return RecoveryOutcome::None;
    switch (questions.AskYesNo(messages.Translated(kRestoreQuestionText),
                               messages.Translated(kRestoreQuestionCaption))) {
        case Answer::Yes:
            break;
        case Answer::No:
            std::remove(copyPath.c_str());
            return RecoveryOutcome::Declined;
        case Answer::None:
            return RecoveryOutcome::None;  // ended before an answer: offered again next time
    }
    // The copy reads as the song it holds; its trailer lies past the tracks.
    Song restored = song;
    if (LoadSong(restored, copyPath) == 0) return KeepAside(copyPath, kBrokenCopyText, messages);
    song = std::move(restored);
    return RecoveryOutcome::Restored;
}
