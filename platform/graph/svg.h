// svg.h - SVG pictures of the screen as the platform's services use them, beyond
// graph.h's writesvg: recording from the start of a run, and the reason a
// picture could not be written. Not installed.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace graph {

// Starts (on) or stops recording the drawing calls of the current context.
// Recording from before the screen opens makes every picture vector shapes;
// started later, what the screen showed then is one picture of whole pixels.
void record_svg(bool on);

// Writes the SVG of the current context's last screen, titled; false with the
// reason (starting with the path) in *error when it cannot be written.
bool write_svg(const std::string& path, std::string_view title, std::string* error = nullptr);
// The same into an open stream, which is flushed and stays open; the reason in
// *error does not name a file.
bool write_svg(std::FILE* file, std::string_view title, std::string* error = nullptr);

}  // namespace graph
