// The help texts of the zqk tool: one entry per command, from which both the overview
// (`zqk --help`) and a command's own page (`zqk help render`, `zqk render --help`) are made.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct CommandHelp {
    const char* name;      // as typed: "render"
    const char* synopsis;  // the command line after "zqk ": "render SONG OUT [options]"
    const char* summary;   // what it does, one or more lines without indent
    const char* options;   // "--name VALUE<two blanks>what it does" lines, or ""
    const char* example;   // one command line after "zqk "
};

std::span<const CommandHelp> CommandHelps();

// The command named `name`, or nullptr.
const CommandHelp* FindCommandHelp(std::string_view name);

// The help in the user's language: `english` translated, or null for English as written.
using HelpLanguage = std::string (*)(std::string_view english);

// The overview: usage line, every command with its summary and options, exit statuses.
std::string OverviewText(HelpLanguage language = nullptr);

// One command's page: usage, what it does, its options and an example.
std::string CommandHelpText(const CommandHelp& command, HelpLanguage language = nullptr);

// The hint for a command that users type but that has another name here, or "".
std::string_view CommandNameHint(std::string_view name);
