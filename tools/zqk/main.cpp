// zqk: inspect, copy, lock, trace and render song files from the command line.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "drum_samples.h"
#include "platform/gettext/user_language.h"
#include "tools/zqk/zqk_cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    ToolIo io{std::cout, std::cerr, isatty(STDERR_FILENO) == 1};
    // The commands take the language as a translate function: none means English.
    UseUserLanguage();
    if (UserLanguageTranslated()) io.translate = UserText;
    const int status =
        RunZqk(args, io, [](std::string_view name) { return drum_samples::Find(name); });
    std::cout.flush();
    return status;
}
