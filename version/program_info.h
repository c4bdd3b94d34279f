// The --version and --help answers the three programs give.
#pragma once

#include <ostream>
#include <string_view>

// The project's version ("1.0.0"), as project() in the top CMakeLists.txt sets it.
std::string_view ProjectVersion();

// "PROGRAM (ZQK Studio) VERSION" and a newline.
void PrintVersion(std::ostream& out, std::string_view program);

// For a program whose arguments are otherwise a song path: when the only argument is
// --version or --help, prints the answer to `out` and returns true.
bool AnswerInfoOption(int argc, const char* const* argv, std::string_view program,
                      std::string_view usage, std::ostream& out);
