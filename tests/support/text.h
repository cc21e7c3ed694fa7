// text.h - reading texts on a picture: the pixels of the texts' colour where
// they stand must be exactly those that the graphics service lights when it
// draws the same texts there in a fresh context.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "picture.h"
#include "platform/graph.h"

namespace test_support {

struct TextStyle {
  int font = graph::DEFAULT_FONT;
  int size = 1;
};

// A text (code page 437 bytes) with its top-left corner at (x, y).
struct PlacedText {
  int x, y;
  std::string_view text;
};

// Whether the picture shows the texts in the colour. Compared: the boxes the
// texts take (textwidth x textheight) and every pixel their drawing lights,
// within the visible rectangle if one is given (texts cut at a panel's edge).
// Whatever else is drawn in that colour across them (a panel's outline, say)
// is drawn by also_drawn in the reference too. A changed letter, a text moved
// by a column or a byte drawn as the wrong glyph fails; so does a text that
// draws nothing there.
testing::AssertionResult texts_at(const Picture& picture, const std::vector<PlacedText>& texts, int colour,
                                  TextStyle style = {}, std::optional<Rect> visible = std::nullopt,
                                  const std::function<void()>& also_drawn = {});

// The same for one text.
testing::AssertionResult text_at(const Picture& picture, int x, int y, std::string_view text, int colour,
                                 TextStyle style = {}, std::optional<Rect> visible = std::nullopt);

}  // namespace test_support
