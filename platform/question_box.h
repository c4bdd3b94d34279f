// A modal question with Yes (the default: Return) and No (Escape).
#pragma once

#include <string_view>

class QuestionBox {
public:
    virtual ~QuestionBox() = default;
    // True for Yes.
    virtual bool AskYesNo(std::string_view text, std::string_view caption) = 0;
};
