// The file dialogs of a page. The page chooses files itself (its file chooser, a drop, a
// link) and puts the song where the editor opens it, so the editor's open dialog is only
// reached for a new song: it takes the name the page proposed. The closing save dialog
// answers with the page's choice, made in the page's own dialog before the close.
#pragma once

#include <string>

#include "platform/file_dialogs.h"

class WebFileDialogs : public FileDialogs {
  public:
    // The file a new song is saved to, and the answer of the closing save dialog
    // (kDialogReadable: save to the song's file; kDialogCancelled: close unsaved). The
    // answer holds once: a save that failed asks again, and then the editor closes.
    std::string newSongPath = "/song.zqk";
    int saveAnswer = kDialogCancelled;

    int OpenSongDialog(std::string& path, std::string_view, bool) override {
        path = newSongPath;
        return kDialogNewFile;
    }
    int SaveSongDialog(std::string&, std::string_view) override {
        const int answer = saveAnswer;
        saveAnswer = kDialogCancelled;
        return answer;
    }
};
