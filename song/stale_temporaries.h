// Temporary files that a killed save left beside a song: FileReplacement names them
// ".<name>.<16 hex digits>.tmp". No save takes an hour, so older ones are leftovers.
#pragma once

#include <chrono>
#include <string>

constexpr std::chrono::seconds kStaleTemporaryAge{3600};

// Whether `fileName` is exactly the name of a temporary file of a save to `targetName`.
bool IsTemporaryOf(const std::string& fileName, const std::string& targetName);

// Removes the regular files beside `target` whose names are temporaries of it and which
// were last changed more than `age` ago. Touches nothing else. Returns how many went.
int RemoveStaleTemporaries(const std::string& target, std::chrono::seconds age = kStaleTemporaryAge);
