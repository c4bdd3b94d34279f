// The programs take one path as their whole command line.
#pragma once

#include <string>

// The arguments after the program name joined by single spaces, so a path that the
// shell split at its blanks comes out whole.
std::string JoinCommandLine(int argc, const char* const* argv);
