// text.cpp - texts read on a picture by drawing them again.
#include "text.h"

#include <algorithm>

#include "compare.h"
#include "fresh_screen.h"
#include "platform/cp437.h"

namespace test_support {

namespace {

// Checks texts by drawing them again on a fresh screen and comparing pixels, not by recognising
// characters. texts_at draws them alone to find the region they take, clips it to the visible part
// and the picture, draws them again over also_drawn if that is given, and compares the two results
// as masks. text_at passes a single text through the same check.
Rect joined(Rect a, Rect b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Rectangles that do not meet give an inverted one (left > right or top > bottom), which texts_at
// tests for before it reads pixels.
Rect cut(Rect a, Rect b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

std::string quoted(const std::vector<PlacedText>& texts) {
  std::string out;
  for (const PlacedText& t : texts) {
    out += (out.empty() ? "\"" : ", \"") + cp437::to_utf8(t.text) + "\" at (" + std::to_string(t.x) + ", " +
           std::to_string(t.y) + ")";
  }
  return out;
}

}  // namespace

testing::AssertionResult texts_at(const Picture& picture, const std::vector<PlacedText>& texts, int colour,
                                  TextStyle style, std::optional<Rect> visible,
                                  const std::function<void()>& also_drawn) {
  // The texts alone, in white on black, and the boxes they take.
  std::optional<Rect> region;
  const Picture texts_only = drawn_alone([&] {
    graph::settextstyle(style.font, graph::HORIZ_DIR, style.size);
    graph::setcolor(graph::WHITE);
    for (const PlacedText& t : texts) {
      graph::outtextxy(t.x, t.y, t.text);
      const Rect box{t.x, t.y, t.x + graph::textwidth(t.text) - 1, t.y + graph::textheight(t.text) - 1};
      region = region ? joined(*region, box) : box;
    }
  });
  const std::string what = quoted(texts);
  if (!region) return testing::AssertionFailure() << "no text to look for";
  const Ink strokes = ink(texts_only);
  // Strokes can reach past the box that textwidth and textheight give, so the ink actually drawn
  // widens the region.
  if (strokes.count > 0) region = joined(*region, {strokes.left, strokes.top, strokes.right, strokes.bottom});
  region = cut(cut(*region, visible.value_or(picture.whole())), picture.whole());
  // Without this a text that is blank or clipped away could pass, since two empty masks are equal.
  // The inverted cases come first, so count gets a real rectangle.
  if (region->left > region->right || region->top > region->bottom || count(texts_only, graph::WHITE, *region) == 0)
    return testing::AssertionFailure() << what << " draws nothing that could be seen there";

  const Picture reference = also_drawn ? drawn_alone([&] {
    graph::setcolor(graph::WHITE);
    also_drawn();
    // also_drawn may have changed the font and the colour, so both are set again before the texts
    // go on top.
    graph::settextstyle(style.font, graph::HORIZ_DIR, style.size);
    graph::setcolor(graph::WHITE);
    for (const PlacedText& t : texts) graph::outtextxy(t.x, t.y, t.text);
  })
                                       : texts_only;
  // Both as masks of the colour, so that only the texts' own pixels count.
  Picture shown(picture.width(), picture.height(), 0, "the " + std::to_string(colour) + " pixels of " + picture.name());
  Picture expected(picture.width(), picture.height(), 0, "the texts drawn alone");
  for (int y = region->top; y <= region->bottom; ++y) {
    for (int x = region->left; x <= region->right; ++x) {
      // Pixels of other colours stay 0, so the background does not matter; a pixel of the same
      // colour that the reference lacks still counts as a difference.
      if (picture.at(x, y) == colour) shown.set(x, y, colour);
      if (reference.at(x, y) != 0) expected.set(x, y, colour);
    }
  }
  testing::AssertionResult same = same_picture(shown, expected, *region);
  if (same) return same;
  return testing::AssertionFailure() << what << " in colour " << colour << " is not what the picture shows: "
                                     << same.message();
}

testing::AssertionResult text_at(const Picture& picture, int x, int y, std::string_view text, int colour,
                                 TextStyle style, std::optional<Rect> visible) {
  return texts_at(picture, {{x, y, text}}, colour, style, visible);
}

}  // namespace test_support
