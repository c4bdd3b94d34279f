// A message box that records what it was asked to show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"

class RecordingMessages : public MessageBox {
public:
    struct Box {
        std::string text, caption;
        bool operator==(const Box&) const = default;
    };
    void Show(std::string_view text, std::string_view caption) override {
        shown.push_back({std::string(text), std::string(caption)});
    }
    std::vector<Box> shown;
};
