// The song file choosers over GTK 3, modal to an SDL window.
//
// The open dialog without a create prompt is GTK's open chooser. With a create prompt
// it is GTK's save chooser titled as the open dialog, because an open chooser cannot
// return a file that does not exist yet; choosing a missing file there asks first
// whether to create it. The save dialog proposes the given path and never asks before
// replacing a file. GtkFileChooserDialog is used rather than GtkFileChooserNative: it is
// the same chooser outside a sandbox, and only a real dialog window can be made
// transient for the (non-GTK) SDL window.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

#include "platform/file_dialogs.h"

class GtkFileDialogs : public FileDialogs {
  public:
    explicit GtkFileDialogs(SDL_Window* owner = nullptr) : owner_(owner) {}
    void SetOwner(SDL_Window* owner) { owner_ = owner; }
    // Called while a chooser is open whenever the owner window was uncovered, so the
    // program can redraw it (the chooser runs its own loop meanwhile).
    void SetRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }
    // Asked ten times a second while a chooser is open; true closes it as cancelled (the
    // program was told to end).
    void SetInterrupt(std::function<bool()> interrupt) { interrupt_ = std::move(interrupt); }

    int OpenSongDialog(std::string& path, std::string_view title, bool createPrompt) override;
    int SaveSongDialog(std::string& path, std::string_view title) override;

  private:
    enum class Kind { Open, OpenOrCreate, Save };
    int Run(std::string& path, std::string_view title, Kind kind);

    SDL_Window* owner_;
    std::function<void()> repaint_;
    std::function<bool()> interrupt_;
    std::string lastFolder_;  // of the last chosen file; empty before the first choice
};
