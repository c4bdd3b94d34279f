// A modal question with Yes (the default: Return) and No (Escape).
#pragma once

#include <string_view>

enum class Answer {
    No,
    Yes,
    None,  // the program was told to end while the question was up
};

class QuestionBox {
  public:
    virtual ~QuestionBox() = default;
    virtual Answer AskYesNo(std::string_view text, std::string_view caption) = 0;
};
