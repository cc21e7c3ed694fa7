// compare.h - comparing a picture with the one expected, so that a failure says
// where: how many pixels differ, the first of them with a map of both pictures
// around it, and three PNGs to look at (actual, expected and their difference)
// in the running test's output folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "picture.h"

namespace test_support {

// How many pixels of the region differ between two pictures of one size.
long differences(const Picture& a, const Picture& b, Rect region);

// Whether the two pictures are the same (within the region, if given).
testing::AssertionResult same_picture(const Picture& actual, const Picture& expected);
testing::AssertionResult same_picture(const Picture& actual, const Picture& expected, Rect region);

// The running test's own folder below the build tree,
// test-output/<suite>.<test>/ (slashes of parameterised names become '-'),
// created on demand; outside a test, the current folder.
std::filesystem::path output_folder();

// Writes the picture as a PNG through the VGA palette, colours outside it as
// they were read (numbers above 15 in magenta); throws std::runtime_error when
// the file cannot be written.
void write_picture(const Picture& picture, const std::filesystem::path& path);

}  // namespace test_support
