// The desktop's file choosers for song files ("ZibbetMusicData[*.zqk]" and "全ての形式 [*.*]").
#pragma once

#include <string>
#include <string_view>

// Both programs' open dialog.
inline constexpr std::string_view kOpenDialogTitle = "Open Song";

// Dialog results, as callers test them.
enum DialogResult : int {
    kDialogCancelled = 0,  // cancelled or failed
    kDialogReadable = 1,   // chosen and it opens for reading
    kDialogNewFile = 2,    // chosen and it does not open for reading
};

class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // Titles are given in English and shown in the user's language.
    // `path` is what the dialog proposes and receives the choice. `createPrompt` asks
    // before choosing a file that does not exist yet (the editor's open dialog).
    virtual int OpenSongDialog(std::string& path, std::string_view title, bool createPrompt) = 0;
    // Proposes `path`; does not ask before overwriting.
    virtual int SaveSongDialog(std::string& path, std::string_view title) = 0;
};
