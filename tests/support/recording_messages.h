// A message box that records what it was asked to show.
#pragma once

#include <functional>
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
    std::string Translated(std::string_view english) const override {
        return translate ? translate(english) : std::string(english);
    }
    std::vector<Box> shown;
    // Stands for the user's language when set (English as written otherwise).
    std::function<std::string(std::string_view)> translate;
};
