/*
 * Joins argv[1] onward with one space between each; argv[0] is skipped.
 */
#include "base/command_line.h"

std::string JoinCommandLine(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}
