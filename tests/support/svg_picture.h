// svg_picture.h - SVG pictures of the screen checked as a person would see
// them: rasterised by a real renderer (rsvg-convert) and compared with the
// screen they show. Regions (bars, fills, patterns, texts of the 8 x 8 font,
// images) must match pixel for pixel; a stroke (line, box, polygon outline,
// circle, arc, ellipse, stroked text) may differ by one pixel: a stroke pixel
// of the rendering has its colour within one pixel on the screen, and a stroke
// pixel of the screen that the rendering misses has its colour within one
// pixel in the rendering. Where strokes cross, a stroke moved by a pixel may
// lie on the other, which the screen shows there: that other stroke is then
// beside the pixel in the rendering, or the one rendered is two pixels away on
// the screen; where three strokes or more meet, the screen may hide the ones
// drawn first.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "picture.h"

namespace test_support {

// The SVG file rasterised at scale times its size; throws std::runtime_error
// (with the renderer's words) when it cannot be rendered.
Picture render_svg(const std::string& svg_path, int scale = 1);

// Whether xmllint finds the file well-formed.
testing::AssertionResult well_formed(const std::string& svg_path);

// Whether the rendering of the SVG shows the expected screen, as said above;
// a failure writes the rendering and a difference beside the test's output.
testing::AssertionResult shows(const std::string& svg_path, const Picture& expected);

// The SVG's text.
std::string read_text(const std::string& path);

// How many times the text holds the word.
long occurrences(const std::string& text, const std::string& word);

}  // namespace test_support
