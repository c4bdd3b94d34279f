// Helper of the dialogs' end-to-end test: shows one chooser or message box from a
// small SDL window and prints what it returned.
//
//   dialog_probe open|create|save|message [PATH]   ->  "<result> <path>"
//   dialog_probe box TEXT CAPTION                  ->  shows TEXT as given, no owner
// Titles and the message are given in English and shown in the user's language.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/gettext/user_language.h"
#include "platform/gtk/gtk_file_dialogs.h"
#include "platform/sdl/sdl_message_box.h"
#include "song/song_file.h"

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::string path = argc > 2 ? argv[2] : "";
    UseUserLanguage();
    if (mode == "box" && argc == 4) {
        SdlMessageBox().Show(argv[2], argv[3]);
        return 0;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_Window* window = SDL_CreateWindow("dialog probe", 32, 32, 200, 100, SDL_WINDOW_SHOWN);
    if (window == nullptr) return 2;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    GtkFileDialogs dialogs(window);
    int result = -1;
    if (mode == "open") {
        result = dialogs.OpenSongDialog(path, kOpenDialogTitle, false);
    } else if (mode == "create") {
        result = dialogs.OpenSongDialog(path, kOpenDialogTitle, true);
    } else if (mode == "save") {
        result = dialogs.SaveSongDialog(path, "Save Song");
    } else if (mode == "message") {
        SdlMessageBox box(window);
        ShowTranslated(box, kInvalidSongText, kInvalidSongCaption);
        result = 0;
    }
    std::printf("%d %s\n", result, result > 0 ? path.c_str() : "");
    SDL_DestroyWindow(window);
    SDL_Quit();
    return result < 0 ? 2 : 0;
}
