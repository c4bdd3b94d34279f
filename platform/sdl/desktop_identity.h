// How a program names itself to the desktop, so that its windows get the icon and name
// of its menu entry.
#pragma once

struct DesktopIdentity {
    const char* appId;  // the menu entry's name without ".desktop", e.g. "org.zqkstudio.Editor"
    const char* name;   // what people call the program, e.g. "ZQK Editor"
};

// Sets the X11 window class (the menu entry's StartupWMClass), the Wayland app id and the
// names SDL, GTK and the sound server show. A class already set in SDL_VIDEO_X11_WMCLASS
// or SDL_VIDEO_WAYLAND_WMCLASS is kept. Call before SDL and GTK start.
void NameProgramForDesktop(const DesktopIdentity& identity);
