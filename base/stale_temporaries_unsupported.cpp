// Where nothing saves files through temporaries (WebAssembly), none are ever left over:
// the sweep finds no names, so it never asks about a file.
#include "base/stale_temporaries.h"
#include "stale_temporaries_steps.h"

std::size_t NameMaxBeside(const std::string&) {
    return kDefaultNameMax;
}

std::vector<std::string> NamesBeside(const std::string&) {
    return {};
}

bool IsPlainFileOlderThan(const std::string&, std::chrono::seconds) {
    return false;
}

bool RemoveFile(const std::string&) {
    return false;
}
