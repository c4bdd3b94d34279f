// Message boxes in the page: a box waits here until the page script has shown it in
// the editor's style and the user has closed it. The editor goes on at once (a box only
// says OK); the page holds the editor's frames while a box is up, so it stays modal.
// Texts are in English unless the page gives the user's language.
#pragma once

#include <deque>
#include <map>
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
    // The user's language, as the page's catalogue (po/LANG.po) gives it: the English
    // text and its translation.
    void AddTranslation(std::string english, std::string translated) {
        catalogue_[std::move(english)] = std::move(translated);
    }
    std::string Translated(std::string_view english) const override {
        const auto found = catalogue_.find(std::string(english));
        return found == catalogue_.end() ? std::string(english) : found->second;
    }
    // The oldest box not yet shown, or null.
    const WebMessage* Front() const { return waiting_.empty() ? nullptr : &waiting_.front(); }
    // The page closed the oldest box.
    void Dismiss() {
        if (!waiting_.empty()) waiting_.pop_front();
    }

  private:
    std::deque<WebMessage> waiting_;
    std::map<std::string, std::string> catalogue_;
};
