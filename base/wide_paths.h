// UTF-8 paths to and from the UTF-16 the Windows file calls take.
#pragma once

#include <string>

std::wstring WidePath(const std::string& path);
std::string NarrowPath(const std::wstring& path);
// errno's value nearest to a Windows error code (GetLastError), for the messages.
int ErrorNumberOf(unsigned long windowsError);
