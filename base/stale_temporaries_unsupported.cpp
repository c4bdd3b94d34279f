// Where nothing saves files through temporaries (WebAssembly), none are ever left over.
#include "base/stale_temporaries.h"

std::size_t NameMaxBeside(const std::string&) {
    return kDefaultNameMax;
}

int RemoveStaleTemporaries(const std::string&, std::chrono::seconds) {
    return 0;
}
