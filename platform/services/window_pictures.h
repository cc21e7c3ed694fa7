// window_pictures.h - the pictures the window shows of its own, drawn with the
// graphics service in a context of their own (the program's screen is not
// touched): its icon, its help panel and the glyphs of its news label. The window backend cannot draw: it
// gets them through its options. Drawn before the runtime watches drawing
// (graph::set_observer), which would charge their drawing to the program.
#pragma once

#include "backends/backend.h"

namespace services {

// The library's turtle, pointing up, twice its size on the screen: a yellow
// outline around light blue, on a transparent square.
backend::Picture window_icon();

// The hotkeys (backends/hotkeys.h) on a blue panel with a white frame, in the
// screen's 8 x 8 font.
backend::Picture help_panel();

// The screen's 8 x 8 font, white on transparent: the 256 glyphs in code page
// 437 order, sixteen to a row.
backend::Picture font_picture();

}  // namespace services
