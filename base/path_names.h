// The parts of a path's last name, by its slashes alone (no file system asked).
#pragma once

#include <string_view>

// "tunes/sunrise.zqk" gives "sunrise.zqk"; a path ending in a slash gives "".
constexpr std::string_view PathFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The file name without its last extension: "sunrise.zqk" gives "sunrise"; a name that
// starts with its only dot (".zqkrc") or is "." or ".." stays whole.
constexpr std::string_view PathStem(std::string_view path) {
    const std::string_view name = PathFileName(path);
    if (name == "." || name == "..") return name;
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}
