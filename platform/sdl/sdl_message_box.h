// Modal message boxes with one OK button, owned by an SDL window when one is given. Long
// lines are wrapped; the box's process ends with the program, and on SIGTERM or SIGHUP
// (InstallTerminationHandlers).
#pragma once

#include <SDL.h>

#include <string>

#include "platform/message_box.h"
#include "platform/question_box.h"

class SdlMessageBox : public MessageBox, public QuestionBox {
  public:
    explicit SdlMessageBox(SDL_Window* owner = nullptr) : owner_(owner) {}
    void SetOwner(SDL_Window* owner) { owner_ = owner; }
    void Show(std::string_view text, std::string_view caption) override;
    Answer AskYesNo(std::string_view text, std::string_view caption) override;
    // Through the "zqk" text domain (platform/user_language.h).
    std::string Translated(std::string_view english) const override;

  private:
    SDL_Window* owner_;
};
