// A yes/no question box that gives a set answer and counts the questions.
#pragma once

#include <string_view>

#include "platform/question_box.h"

class ScriptedQuestions : public QuestionBox {
  public:
    Answer AskYesNo(std::string_view, std::string_view) override {
        ++asked;
        return answer;
    }
    Answer answer = Answer::Yes;
    int asked = 0;
};
