// Temporary files that a killed save left beside a song: FileReplacement names them
// ".<name>.<16 hex digits>.tmp". No save takes an hour, so older ones are leftovers.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

constexpr std::chrono::seconds kStaleTemporaryAge{3600};
// The longest file name most Linux file systems allow.
constexpr std::size_t kDefaultNameMax = 255;
// What a temporary name adds to the name it stands for: "." before, ".<16 hex>.tmp" after.
constexpr std::size_t kTemporaryNameExtra = 22;

// ".<name>." for a temporary of `targetName`; where the whole temporary name would pass
// `nameMax` bytes the name is cut short and ends in "~" and a hash of it, so that every
// name the folder allows can be saved.
std::string TemporaryNamePrefix(const std::string& targetName,
                                std::size_t nameMax = kDefaultNameMax);

// The longest name the folder of `path` allows (kDefaultNameMax when it cannot say).
std::size_t NameMaxBeside(const std::string& path);

// Whether `fileName` is exactly the name of a temporary file of a save to `targetName`.
bool IsTemporaryOf(const std::string& fileName, const std::string& targetName,
                   std::size_t nameMax = kDefaultNameMax);

// Removes the regular files beside `target` whose names are temporaries of it and which
// were last changed more than `age` ago. Touches nothing else. Returns how many went.
int RemoveStaleTemporaries(const std::string& target,
                           std::chrono::seconds age = kStaleTemporaryAge);
