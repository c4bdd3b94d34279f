// At start-up: a recovery copy of the opened song that differs from its file is offered
// back (Yes restores it, No deletes it, no answer keeps it); a copy that is no whole
// song, or whose song file is gone, is never loaded: the user is told and it is kept
// aside as ".broken" (numbered, so one kept earlier stays).
#pragma once

#include <string>
#include <string_view>

#include "platform/message_box.h"
#include "platform/question_box.h"
#include "song/song.h"

// English texts, shown in the user's language; %s is the name the copy was kept under.
inline constexpr std::string_view kRestoreQuestionText =
    "Unsaved changes were found. Restore them?";
inline constexpr std::string_view kRestoreQuestionCaption = "Recovery";
inline constexpr std::string_view kBrokenCopyText =
    "The recovery copy cannot be used; it was kept as %s.";
inline constexpr std::string_view kCopyWithoutFileText =
    "The song file of the recovery copy is gone; the copy was kept as %s.";
inline constexpr std::string_view kRecoveryCaption = "Recovery";

enum class RecoveryOutcome { None, Restored, Declined, KeptAside };

// Copies kept aside never replace one another: "<copy>.broken", then "<copy>.2.broken"
// and so on up to this many; past it the copy stays where it is.
constexpr int kMaxKeptAside = 999;
// The name of the `number`th copy kept aside (from 1).
std::string KeptAsideName(const std::string& copyPath, int number);
// Moves the copy to the first free kept-aside name; that name, or empty when it could not.
std::string KeepCopyAside(const std::string& copyPath);

// `songPath` was chosen; `songLoaded` is false for a new song (no file). On Restored the
// song holds the copy's song.
RecoveryOutcome OfferRecovery(const std::string& copyPath, const std::string& songKey,
                              const std::string& songPath, bool songLoaded, Song& song,
                              QuestionBox& questions, MessageBox& messages);
