#include "editor/recovery/recovery_offer.h"

#include <cstdio>
#include <filesystem>

#include "editor/recovery/recovery_copy.h"
#include "song/song_file.h"

namespace {

RecoveryOutcome KeepAside(const std::string& copyPath, std::string_view text, MessageBox& messages) {
    const std::string aside = copyPath + ".broken";
    std::rename(copyPath.c_str(), aside.c_str());
    messages.Show(FillIn(messages.Translated(text), {std::filesystem::path(aside).filename().string()}),
                  messages.Translated(kRecoveryCaption));
    return RecoveryOutcome::KeptAside;
}

}  // namespace

RecoveryOutcome OfferRecovery(const std::string& copyPath, const std::string& songKey,
                              const std::string& songPath, bool songLoaded, Song& song,
                              QuestionBox& questions, MessageBox& messages) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(copyPath, ec)) return RecoveryOutcome::None;
    const auto bytes = ReadWholeFile(copyPath);
    const auto copy = bytes ? DecodeRecoveryCopy(*bytes) : std::nullopt;
    if (!copy) return KeepAside(copyPath, kBrokenCopyText, messages);
    // Another song's path with the same hash: not ours to judge.
    if (copy->songKey != songKey) return RecoveryOutcome::None;
    if (!songLoaded) return KeepAside(copyPath, kCopyWithoutFileText, messages);
    const auto file = ReadWholeFile(songPath);
    if (file && *file == copy->song) return RecoveryOutcome::None;
    if (!questions.AskYesNo(messages.Translated(kRestoreQuestionText),
                            messages.Translated(kRestoreQuestionCaption))) {
        std::remove(copyPath.c_str());
        return RecoveryOutcome::Declined;
    }
    // The copy reads as the song it holds; its trailer lies past the tracks.
    Song restored = song;
    if (LoadSong(restored, copyPath) == 0) return KeepAside(copyPath, kBrokenCopyText, messages);
    song = std::move(restored);
    return RecoveryOutcome::Restored;
}
