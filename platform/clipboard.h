// The desktop's clipboard, as text (UTF-8). (The editor's own block buffer is `Clipboard`.)
#pragma once

#include <string>
#include <string_view>

class DesktopClipboard {
  public:
    virtual ~DesktopClipboard() = default;
    // The clipboard's text; empty when it holds none (or no text).
    virtual std::string GetText() = 0;
    // Puts `text` on the clipboard; false when the desktop refused it.
    virtual bool SetText(std::string_view text) = 0;
};
