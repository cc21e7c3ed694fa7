// sdl_display_loss.cpp - the end of a window whose X display went away (see
// sdl_display_loss.h). Xlib's error handlers are set through the library SDL
// loaded, found by name.
#include "backends/sdl_display_loss.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>
#include <utility>

#include "backends/sdl_library.h"

namespace backend {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

std::function<void(const char*)> on_lost;
::Window watched = 0;
ErrorHandler sdl_handler = nullptr;
bool losing = false;

[[noreturn]] void lose(const char* what) {
  // An X call made while the program ends would come back here.
  if (losing) std::_Exit(EXIT_FAILURE);
  losing = true;
  on_lost(what);
  std::_Exit(EXIT_FAILURE);  // lost must not return
}

int on_io_error(Display*) { lose("the connection to the display was lost"); }

int on_error(Display* display, XErrorEvent* error) {
  // Drawing into a destroyed window gives BadDrawable, anything else on it BadWindow.
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) && error->resourceid == watched) {
    lose("the window was destroyed by another program");
  }
  // SDL started again (a second window) passes errors back to this handler,
  // which it found installed: the error is then ignored, not passed in a circle.
  static bool passing = false;
  if (passing || sdl_handler == nullptr) return 0;
  passing = true;
  const int result = sdl_handler(display, error);
  passing = false;
  return result;
}

}  // namespace

void watch_display(SDL_Window* window, std::function<void(const char* what)> lost) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl().GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  const auto set_error = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
  const auto set_io_error = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
  if (set_error == nullptr || set_io_error == nullptr) return;
  on_lost = std::move(lost);
  watched = info.info.x11.window;
  const ErrorHandler before = set_error(on_error);
  if (before != on_error) sdl_handler = before;
  set_io_error(on_io_error);
}

}  // namespace backend
