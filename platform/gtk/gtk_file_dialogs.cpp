// GTK 3 file choosers for song files, run modally from an SDL program.
#include "platform/gtk/gtk_file_dialogs.h"

#include <SDL_syswm.h>
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <cstdio>
#include <string>

#include "platform/dialog_paths.h"
#include "platform/gettext/user_language.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kSongFilterName = "ZibbetMusicData[*.zqk]";
constexpr const char* kAllFilterName = "全ての形式 [*.*]";

bool EnsureGtk() {
    static const bool ready = gtk_init_check(nullptr, nullptr);  // once, on first use
    return ready;
}

void DrainGtk() {
    while (gtk_events_pending()) gtk_main_iteration();
}

// Makes the dialog stay above the SDL window, as a modal child of it.
void MakeTransientFor(GtkWidget* dialog, SDL_Window* owner) {
#ifdef GDK_WINDOWING_X11
    if (owner == nullptr) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(owner, &info) || info.subsystem != SDL_SYSWM_X11) return;
    GdkDisplay* display = gtk_widget_get_display(dialog);
    if (!GDK_IS_X11_DISPLAY(display)) return;
    GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, info.info.x11.window);
    if (parent == nullptr) return;
    gtk_widget_realize(dialog);
    gdk_window_set_transient_for(gtk_widget_get_window(dialog), parent);
    g_object_unref(parent);
#else
    (void)dialog;
    (void)owner;
#endif
}

// While a chooser runs: repaint the owner when SDL saw it uncovered. Only window events
// are taken from SDL's queue; input and the quit request wait for the program.
gboolean RepaintOwner(gpointer data) {
    const auto& repaint = *static_cast<const std::function<void()>*>(data);
    SDL_PumpEvents();
    SDL_Event event;
    bool uncovered = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
            uncovered = true;
        }
    }
    if (uncovered) repaint();
    return G_SOURCE_CONTINUE;
}

// While a chooser runs: closes it as cancelled once the program is told to end.
struct InterruptWatch {
    const std::function<bool()>* interrupt;
    GtkWidget* dialog;
};

gboolean CheckInterrupt(gpointer data) {
    const auto& watch = *static_cast<const InterruptWatch*>(data);
    if (!(*watch.interrupt)()) return G_SOURCE_CONTINUE;
    gtk_dialog_response(GTK_DIALOG(watch.dialog), GTK_RESPONSE_DELETE_EVENT);
    return G_SOURCE_CONTINUE;
}

bool ConfirmCreate(GtkWidget* chooser, const std::string& path) {
    gchar* base = g_path_get_basename(path.c_str());
    const std::string question =
        FillIn(UserText("%s\nThis file does not exist.\nCreate it?"), {base});
    g_free(base);
    GtkWidget* ask =
        gtk_message_dialog_new(GTK_WINDOW(chooser), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                               GTK_BUTTONS_NONE, "%s", question.c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(ask), UserText("_No").c_str(), GTK_RESPONSE_NO,
                           UserText("_Yes").c_str(), GTK_RESPONSE_YES, nullptr);
    gtk_window_set_title(GTK_WINDOW(ask), gtk_window_get_title(GTK_WINDOW(chooser)));
    gtk_dialog_set_default_response(GTK_DIALOG(ask), GTK_RESPONSE_YES);
    const gint answer = gtk_dialog_run(GTK_DIALOG(ask));
    gtk_widget_destroy(ask);
    return answer == GTK_RESPONSE_YES;
}

}  // namespace

int GtkFileDialogs::OpenSongDialog(std::string& path, std::string_view title, bool createPrompt) {
    return Run(path, title, createPrompt ? Kind::OpenOrCreate : Kind::Open);
}

int GtkFileDialogs::SaveSongDialog(std::string& path, std::string_view title) {
    return Run(path, title, Kind::Save);
}

int GtkFileDialogs::Run(std::string& path, std::string_view title, Kind kind) {
    if (!EnsureGtk()) {
        std::fprintf(stderr, "cannot show the file chooser: no display could be opened\n");
        return kDialogCancelled;
    }
    const std::string titleText = UserText(title);
    const bool saveAction = kind != Kind::Open;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        titleText.c_str(), nullptr,
        saveAction ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
        UserText("_Cancel").c_str(), GTK_RESPONSE_CANCEL,
        UserText(kind == Kind::Save ? "_Save" : "_Open").c_str(), GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
    gtk_file_chooser_set_local_only(chooser, TRUE);

    GtkFileFilter* songs = gtk_file_filter_new();
    gtk_file_filter_set_name(songs, kSongFilterName);
    gtk_file_filter_add_pattern(songs, "*.zqk");
    gtk_file_chooser_add_filter(chooser, songs);  // the chooser takes the reference
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, kAllFilterName);
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(chooser, all);
    gtk_file_chooser_set_filter(chooser, songs);

    // Start in the proposed file's folder (a relative one is taken from the working
    // folder); an open chooser starts where the last choice was made, at first in the
    // working folder rather than GTK's recent-files view.
    std::string folder, name;
    if (kind == Kind::Save) {
        SplitProposedPath(path, folder, name);
    } else {
        folder = lastFolder_;
    }
    gchar* shown = g_canonicalize_filename(folder.empty() ? "." : folder.c_str(), nullptr);
    gtk_file_chooser_set_current_folder(chooser, shown);
    g_free(shown);
    if (kind == Kind::Save) gtk_file_chooser_set_current_name(chooser, name.c_str());

    MakeTransientFor(dialog, owner_);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);

    const guint repaintSource = repaint_ ? g_timeout_add(40, &RepaintOwner, &repaint_) : 0;
    InterruptWatch watch{&interrupt_, dialog};
    const guint interruptSource = interrupt_ ? g_timeout_add(100, &CheckInterrupt, &watch) : 0;
    int result = kDialogCancelled;
    for (;;) {
        if (interrupt_ && interrupt_()) break;
        if (gtk_dialog_run(GTK_DIALOG(dialog)) != GTK_RESPONSE_ACCEPT) break;
        gchar* chosen = gtk_file_chooser_get_filename(chooser);
        if (chosen == nullptr) break;
        std::string picked(chosen);
        g_free(chosen);
        picked = WithDefaultExtension(picked);
        const int readable = ClassifyChosenPath(picked);
        if (kind == Kind::OpenOrCreate && readable == kDialogNewFile &&
            !ConfirmCreate(dialog, picked)) {
            continue;  // back to the chooser, as after declining the creation
        }
        path = picked;
        result = readable;
        std::string chosenName;
        SplitProposedPath(picked, lastFolder_, chosenName);
        break;
    }
    if (repaintSource != 0) g_source_remove(repaintSource);
    if (interruptSource != 0) g_source_remove(interruptSource);
    gtk_widget_destroy(dialog);
    DrainGtk();
    // Keys and clicks that reached the SDL window meanwhile were meant for the dialog.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
    return result;
}
