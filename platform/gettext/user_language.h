// Texts in the user's language, from the gettext text domain "zqk". The code writes every
// text in English; a Japanese locale gets the Japanese texts of the catalogue, and any
// other locale (C included) the English ones.
#pragma once

#include <string>
#include <string_view>

// Takes the language from the environment (LC_ALL, LC_MESSAGES, LANG) and finds the
// catalogues: under the install prefix beside the program, else in the build tree.
// Call once at start-up, before any text is shown.
void UseUserLanguage();

// `english` in the user's language; as written when the catalogue has no such text.
std::string UserText(std::string_view english);

// A text the editor draws in its own pixel letters (signs, help page, tips): the same as
// UserText, but from the catalogue's context "screen", whose translations use only
// letters the editor's glyph sheets have.
std::string ScreenText(std::string_view english);

// True when the user's language has a catalogue (Japanese today): the editor then draws
// its own texts through ScreenText, else in English as written.
bool UserLanguageTranslated();

// Where the catalogues of a program at `programPath` are: <prefix>/share/locale when the
// program sits in <prefix>/bin and that folder exists, else `buildFolder`.
std::string CatalogueFolder(const std::string& programPath, const std::string& buildFolder);
