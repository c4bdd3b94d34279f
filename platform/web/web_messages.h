// Message boxes in the page: a box waits here until the page script has shown it in
// the editor's style and the user has closed it. The editor goes on at once (a box only
// says OK); the page holds the editor's frames while a box is up, so it stays modal.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/message_box.h"

struct WebMessage {
    std::string caption;
    std::string text;
};

class WebMessages : public MessageBox {
public:
    void Show(std::string_view text, std::string_view caption) override {
        waiting_.push_back(WebMessage{std::string(caption), std::string(text)});
    }
    // The oldest box not yet shown, or null.
    const WebMessage* Front() const { return waiting_.empty() ? nullptr : &waiting_.front(); }
    // The page closed the oldest box.
    void Dismiss() {
        if (!waiting_.empty()) waiting_.pop_front();
    }

private:
    std::deque<WebMessage> waiting_;
};
