// sdl_library.cpp - loads SDL2 on first use and finds its calls (see sdl_library.h).
#include "backends/sdl_library.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace backend {

namespace {

constexpr const char* LIBRARY_NAME = "libSDL2-2.0.so.0";

std::string load_error() {
  const char* error = dlerror();
  return error != nullptr ? error : "unknown error";
}

SdlLibrary load() {
  // Never unloaded: SDL's threads and exit handlers may outlive the window.
  void* handle = dlopen(LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw std::runtime_error(std::string("cannot load SDL2: ") + load_error());
  SdlLibrary library;
#define TORTEL_SDL_FIND(name)                                                                                  \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "SDL_" #name));                      \
  if (library.name == nullptr) throw std::runtime_error(std::string("SDL2 has no SDL_" #name ": ") + load_error());
  TORTEL_SDL_CALLS(TORTEL_SDL_FIND)
#undef TORTEL_SDL_FIND
  return library;
}

}  // namespace

const SdlLibrary& sdl() {
  static const SdlLibrary library = load();
  return library;
}

}  // namespace backend
