// How a program names itself to the desktop.
#include "platform/sdl/desktop_identity.h"

#include <SDL.h>
#include <glib.h>

void NameProgramForDesktop(const DesktopIdentity& identity) {
    // SDL 2 reads the class from these variables when it creates a window.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", identity.appId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", identity.appId, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, identity.name);
    // GTK's dialogs take their class from the program name.
    g_set_prgname(identity.appId);
    g_set_application_name(identity.name);
}
