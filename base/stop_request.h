// How long work (a loop export's planning and rendering) is asked to stop. A target
// without threads (WebAssembly, whose libc++ has no <stop_token>) has nobody to ask:
// there the token is one that is never requested.
#pragma once

#if __has_include(<stop_token>)
#include <stop_token>
using StopToken = std::stop_token;
#else
struct StopToken {
    bool stop_requested() const { return false; }
};
#endif
