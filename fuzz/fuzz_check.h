// What a fuzz target does when a result is wrong: says what and aborts, so that both
// libFuzzer and the replaying test see a failure.
#pragma once

[[noreturn]] void FuzzFailure(const char* what);

inline void FuzzExpect(bool ok, const char* what) {
    if (!ok) FuzzFailure(what);
}
