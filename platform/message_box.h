// Modal message boxes with an OK button, owned by the program's main window if any.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

class MessageBox {
  public:
    virtual ~MessageBox() = default;
    virtual void Show(std::string_view text, std::string_view caption) = 0;
    // `english` in the user's language. The code writes its texts in English; a box that
    // knows no other language shows them as written.
    virtual std::string Translated(std::string_view english) const { return std::string(english); }
};

// Shows a fixed English text and caption in the user's language.
inline void ShowTranslated(MessageBox& box, std::string_view text, std::string_view caption) {
    box.Show(box.Translated(text), box.Translated(caption));
}

// `pattern` with its "%s" and "%d" replaced by `values` in order, in one pass (no printf:
// a value may hold a % of its own, which stays as it is).
inline std::string FillIn(std::string_view pattern,
                          std::initializer_list<std::string_view> values) {
    std::string text;
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool placeholder = pattern[i] == '%' && i + 1 < pattern.size() &&
                                 (pattern[i + 1] == 's' || pattern[i + 1] == 'd');
        if (placeholder && value != values.end()) {
            text += *value++;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
