// Modal message boxes with an OK button, owned by the program's main window if any.
#pragma once

#include <string_view>

class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void Show(std::string_view text, std::string_view caption) = 0;
};
