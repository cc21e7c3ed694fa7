// sdl_display_loss.h - the end of a window whose display went away: the X
// server died or dropped the connection (xkill), or another client destroyed
// the window. Left to itself, Xlib ends the process through exit(), whose
// handlers then close the window on the dead connection and spin in Xlib for
// ever (one SIGTERM is only recorded); instead, the window is told, so that it
// completes the run's files without touching the display, and ends.
//
// Only the X11 video driver is watched; the X library is the one SDL loaded.
#pragma once

#include <SDL.h>

#include <functional>

namespace backend {

// From now on, calls lost (which must not return) when the connection to the
// window's X display breaks or another client destroys the window, with a
// line for stderr that says which. Other X errors go to the handler SDL
// installed. One window at a time.
void watch_display(SDL_Window* window, std::function<void(const char* what)> lost);

}  // namespace backend
