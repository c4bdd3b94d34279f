// The language the editor draws its own texts in (signs, the help page, the tips), chosen
// once at start-up and handed to the drawing. English needs no lookup at all.
#pragma once

#include <string>
#include <string_view>

struct ScreenLanguage {
    // `english` in the user's language, or null: English as written.
    std::string (*translate)(std::string_view english) = nullptr;

    std::string Text(std::string_view english) const {
        return translate == nullptr ? std::string(english) : translate(english);
    }
};
