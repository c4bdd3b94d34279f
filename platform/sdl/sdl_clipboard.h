// The clipboard through SDL (needs SDL's video subsystem up, as the window does).
#pragma once

#include "platform/clipboard.h"

class SdlClipboard : public DesktopClipboard {
  public:
    std::string GetText() override;
    bool SetText(std::string_view text) override;
};
