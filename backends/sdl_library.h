// sdl_library.h - the SDL2 library, loaded when the first window opens: a run
// without a window (headless, tests, automation) never pays for loading SDL and
// the fifty libraries it depends on, which costs more CPU than a short
// headless run itself. The window's sources call SDL through the table below,
// never directly, so that nothing links the library at build time.
#pragma once

#include <SDL.h>

// From SDL_syswm.h, which would bring the X11 headers (and their macros) everywhere.
struct SDL_SysWMinfo;
extern "C" SDL_bool SDLCALL SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

namespace backend {

// Every SDL call the window makes: add a call here before using it.
#define TORTEL_SDL_CALLS(X)                                                                                     \
  X(CloseAudioDevice) X(ConvertPixels) X(CreateRGBSurfaceWithFormatFrom) X(CreateWindow) X(DestroyWindow)    \
  X(FillRect) X(FreeSurface) X(GetCurrentDisplayMode) X(GetCurrentVideoDriver) X(GetDisplayBounds)            \
  X(GetDisplayUsableBounds) X(GetError) X(GetVersion) X(GetWindowBordersSize) X(GetWindowDisplayIndex)        \
  X(GetWindowFlags) X(GetWindowPosition) X(GetWindowSize) X(GetWindowSurface) X(GetWindowWMInfo) X(Init)      \
  X(InitSubSystem) X(LockAudioDevice) X(LockSurface) X(MapRGB) X(MaximizeWindow) X(OpenAudioDevice) X(PauseAudioDevice)          \
  X(PollEvent) X(Quit) X(QuitSubSystem) X(RestoreWindow) X(SetHint) X(SetHintWithPriority)                    \
  X(SetWindowFullscreen) X(SetWindowIcon) X(SetWindowMinimumSize) X(SetWindowPosition) X(SetWindowSize)       \
  X(SetWindowTitle) X(ShowCursor) X(ShowWindow) X(StartTextInput) X(UnlockAudioDevice) X(UnlockSurface) X(UpdateWindowSurface)     \
  X(UpdateWindowSurfaceRects) X(WaitEventTimeout)

// SDL's calls by their names without the SDL_ prefix: sdl().PollEvent(&event).
struct SdlLibrary {
#define TORTEL_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  TORTEL_SDL_CALLS(TORTEL_SDL_POINTER)
#undef TORTEL_SDL_POINTER
};

// The library, loaded on the first call and kept until the process ends;
// throws std::runtime_error when it or one of its calls cannot be found.
const SdlLibrary& sdl();

}  // namespace backend
