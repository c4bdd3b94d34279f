// A clipboard in memory, shared by the "windows" of a test that hold the same one.
#pragma once

#include <string>
#include <string_view>

#include "platform/clipboard.h"

class FakeClipboard : public DesktopClipboard {
  public:
    std::string GetText() override { return text; }
    bool SetText(std::string_view t) override {
        if (refuse) return false;
        text = t;
        ++sets;
        return true;
    }

    std::string text;
    bool refuse = false;  // answers SetText as a desktop without a clipboard would
    int sets = 0;
};
