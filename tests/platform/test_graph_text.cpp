// Text: the style and its errors, the 8 x 8 font at several sizes (placement,
// transparency, "─" joining its neighbours), the stroked fonts' sizes and
// accents, textwidth/textheight against what is drawn, clipping, vertical text,
// the current position, and the glyph tables built from the font packages.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/graph/font.h"
#include "test_graph_support.h"

namespace {

using namespace cp437::literals;
using graph_test::GraphTest;
using graph_test::pixel_map;

using test_support::Ink;
using test_support::ink;

using Text = GraphTest;

// A valid style is set first, and every refused call must leave its font, direction and size as
// they were, even when just one of the three values is wrong.
TEST_F(Text, StyleErrorsChangeNothing) {
  graph::settextstyle(graph::SMALL_FONT, graph::HORIZ_DIR, 6);
  struct Case {
    int font, direction, size, error;
  };
  // The fonts run from 0 to 4, the directions are 0 and 1, and the sizes 1 to 10. Each case steps
  // just outside one of these ranges, and a wrong font has an error code of its own.
  const Case cases[] = {
      {5, 0, 4, graph::GR_INVALID_FONT_NUM}, {-1, 0, 4, graph::GR_INVALID_FONT_NUM},
      {1, 2, 4, graph::GR_ERROR},            {1, 0, 0, graph::GR_ERROR},
      {1, 0, 11, graph::GR_ERROR},           {0, -1, 1, graph::GR_ERROR},
  };
  for (const Case& c : cases) {
    graph::settextstyle(c.font, c.direction, c.size);
    EXPECT_EQ(graph::graphresult(), c.error) << c.font << " " << c.direction << " " << c.size;
    const graph::TextSettings t = graph::gettextsettings();
    // The extra parentheses keep the commas inside the braces from being read as separators of the
    // macro's arguments.
    EXPECT_EQ((std::vector{t.font, t.direction, t.size}), (std::vector<int>{graph::SMALL_FONT, graph::HORIZ_DIR, 6}));
  }
  // The highest font, direction and size together are still accepted.
  graph::settextstyle(graph::GOTHIC_FONT, graph::VERT_DIR, 10);
  EXPECT_EQ(graph::graphresult(), graph::GR_OK);
  EXPECT_EQ(graph::gettextsettings().font, graph::GOTHIC_FONT);
}

TEST_F(Text, DefaultFontPutsEachGlyphAtItsCellAndScalesBySize) {
  for (const int size : {1, 2, 3}) {
    graph::cleardevice();
    graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, size);
    graph::setcolor(graph::YELLOW);
    const std::string_view text = "Aé"_cp437;
    graph::outtextxy(10, 20, text);
    EXPECT_EQ(graph::textwidth(text), 16 * size);
    EXPECT_EQ(graph::textheight(text), 8 * size);
    long expected = 0;
    for (int i = 0; i < 2; ++i) {
      // The cast matters for "é", which is byte 0x82 in code page 437 and would be a negative
      // index where char is signed.
      const graph::font::Bitmap& glyph = graph::font::BITMAP[static_cast<unsigned char>(text[i])];
      for (int py = 0; py < 8 * size; ++py)
        for (int px = 0; px < 8 * size; ++px) {
          // The highest bit of a row is its leftmost pixel, and dividing by the size repeats each
          // bit in both directions. At size 3, px = 7 belongs to column 2 and tests bit 0x20.
          const bool set = glyph[py / size] & (0x80 >> (px / size));
          expected += set;
          ASSERT_EQ(graph::getpixel(10 + 8 * size * i + px, 20 + py), set ? graph::YELLOW : 0)
              << "size " << size << " glyph " << i << " at " << px << "," << py;
        }
    }
    // The loops look inside the two cells; equal totals show that nothing was drawn outside them.
    EXPECT_EQ(ink().count, expected);
  }
}

TEST_F(Text, HorizontalLineCharactersJoinTheirNeighbours) {
  graph::outtextxy(0, 0, "───"_cp437);
  EXPECT_EQ(pixel_map(0, 0, 23, 7),
            "........................\n"
            "........................\n"
            "........................\n"
            "........................\n"
            "FFFFFFFFFFFFFFFFFFFFFFFF\n"
            "........................\n"
            "........................\n"
            "........................\n");
  graph::cleardevice();
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 2);
  graph::outtextxy(0, 0, "──"_cp437);
  const Ink b = ink();
  // Two characters at size 2 are 32 pixels wide, and row 4 of the glyph becomes rows 8 and 9. The
  // 64 pixels counted below fill that box without a gap between the characters.
  EXPECT_EQ((std::vector{b.left, b.top, b.right, b.bottom}), (std::vector{0, 8, 31, 9}));
  EXPECT_EQ(b.count, 64);
}

TEST_F(Text, TextIsTransparentAndInTheCurrentColour) {
  graph::setfillstyle(graph::SOLID_FILL, graph::BLUE);
  // The bar reaches beyond the text on every side, so an unset bit of the glyph must show blue.
  // Text that painted its own background would fail here.
  graph::bar(0, 0, 40, 20);
  graph::setcolor(graph::LIGHTRED);
  graph::outtextxy(2, 2, "XX");
  const graph::font::Bitmap& x = graph::font::BITMAP['X'];
  for (int py = 0; py < 8; ++py)
    for (int px = 0; px < 16; ++px)
      EXPECT_EQ(graph::getpixel(2 + px, 2 + py), (x[py] & (0x80 >> (px % 8))) ? graph::LIGHTRED : graph::BLUE);
}

// The heights are ranges because strokes are scaled and rounded to pixels, so an exact height is
// not asked for.
struct StrokedCase {
  int font, size;
  int cap_low, cap_high;  // expected height of "H" in pixels
};

TEST_F(Text, StrokedFontsHaveTheirNaturalSizeAtFourAndScale) {
  const StrokedCase cases[] = {
      {graph::TRIPLEX_FONT, 4, 23, 27}, {graph::SANS_SERIF_FONT, 4, 23, 27}, {graph::GOTHIC_FONT, 4, 23, 27},
      {graph::SMALL_FONT, 4, 6, 8},     {graph::SMALL_FONT, 6, 9, 12},       {graph::TRIPLEX_FONT, 8, 48, 52},
  };
  // Size 4 is the reference: the triplex "H" is about 25 pixels high there and about 50 at size 8,
  // and the small font grows by half from size 4 to 6.
  for (const StrokedCase& c : cases) {
    graph::cleardevice();
    graph::settextstyle(c.font, graph::HORIZ_DIR, c.size);
    graph::outtextxy(50, 50, "H");
    const Ink b = ink();
    const int height = b.bottom - b.top + 1;
    EXPECT_GE(height, c.cap_low) << "font " << c.font << " size " << c.size;
    EXPECT_LE(height, c.cap_high) << "font " << c.font << " size " << c.size;
  }
}

TEST_F(Text, WidthAndHeightHoldWhatIsDrawn) {
  // The sample has accents on capitals, which reach highest, and letters and brackets that go
  // below the baseline, so both edges of the measured height are put to the test.
  const std::string_view text = "Au revoir... Éçàÿ ïÑ[gjpq]"_cp437;
  for (int font = graph::DEFAULT_FONT; font <= graph::GOTHIC_FONT; ++font)
    for (const int size : {1, 4, 6, 10}) {
      graph::cleardevice();
      graph::settextstyle(font, graph::HORIZ_DIR, size);
      graph::outtextxy(5, 5, text);
      const Ink b = ink();
      const int w = graph::textwidth(text), h = graph::textheight(text);
      ASSERT_GT(b.count, 0);
      EXPECT_GE(b.left, 5) << font << "/" << size;
      EXPECT_GE(b.top, 5) << font << "/" << size;
      EXPECT_LE(b.right, 5 + w - 1) << font << "/" << size;
      EXPECT_LE(b.bottom, 5 + h - 1) << font << "/" << size;
      // Text that runs off the screen loses ink at column 639, so its width can be checked from
      // below only when it fits. At size 1 the default font needs 26 x 8 = 208 pixels and fits, at
      // size 4 it needs 832 and does not.
      if (5 + w <= 640) {
        EXPECT_GT(b.right - b.left + 1, w * 9 / 10) << font << "/" << size;  // the width is not padded
      }
    }
}

TEST_F(Text, AccentedLettersAreTheBaseLetterWithAnAccentAbove) {
  for (int font = graph::TRIPLEX_FONT; font <= graph::GOTHIC_FONT; ++font) {
    for (const auto& [accented, base] : {std::pair{"É"_cp437, "E"}, {"é"_cp437, "e"}, {"ü"_cp437, "u"}}) {
      graph::settextstyle(font, graph::HORIZ_DIR, 4);
      graph::cleardevice();
      graph::outtextxy(20, 20, base);
      const Ink plain = ink();
      // The pixels are stored row by row, and the loop after the second drawing must visit them in
      // the same order for its running index to match.
      std::vector<bool> base_pixels;
      for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) base_pixels.push_back(graph::getpixel(x, y) != 0);
      graph::cleardevice();
      graph::outtextxy(20, 20, accented);
      const Ink marked = ink();
      for (int y = 0, i = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x, ++i)
          if (base_pixels[i]) {
            // The accented letter may light more pixels than its base letter but must not lose or
            // move one.
            ASSERT_NE(graph::getpixel(x, y), 0) << "font " << font << " " << base;
          }
      // Rows count downwards, so a smaller top means that the accent reaches higher.
      EXPECT_LT(marked.top, plain.top) << "font " << font << " " << base;
      EXPECT_EQ(graph::textwidth(accented), graph::textwidth(base));
    }
  }
}

TEST_F(Text, TextIsClippedAtTheViewport) {
  graph::setviewport(100, 100, 119, 103, true);
  // The three characters cover columns 96 to 119 and their line is row 4 of the glyph: 100 - 2 + 4
  // = 102. The viewport takes off the first 4 columns, which leaves 100 to 119.
  graph::outtextxy(-4, -2, "───"_cp437);  // the line lands on screen row 102
  const Ink b = ink();
  EXPECT_EQ((std::vector{b.left, b.top, b.right, b.bottom}), (std::vector{100, 102, 119, 102}));
  graph::setviewport(0, 0, 639, 479, true);
  graph::settextstyle(graph::GOTHIC_FONT, graph::HORIZ_DIR, 10);
  // These positions lie close to the limits of int or far from the screen, so adding glyph offsets
  // must not wrap round into view. The count below has to stay what it was.
  graph::outtextxy(INT_MAX - 5, INT_MIN, "Au revoir...");
  graph::outtextxy(-2000000000, 2000000000, std::string(300, 'W'));
  EXPECT_EQ(ink().count, b.count);
}

TEST_F(Text, VerticalTextReadsUpwards) {
  graph::settextstyle(graph::DEFAULT_FONT, graph::VERT_DIR, 1);
  graph::outtextxy(50, 60, "AB");
  // Column px of glyph row r of character i lands at (50 + r, 60 + 15 - (8 i + px)).
  for (int i = 0; i < 2; ++i) {
    // For i = 0 and px = 0 the formula gives row 75, and for i = 1 and px = 7 row 60. The text
    // therefore starts at the bottom, and the given point is the top left corner of the area it
    // fills.
    const graph::font::Bitmap& glyph = graph::font::BITMAP["AB"[i]];
    for (int r = 0; r < 8; ++r)
      for (int px = 0; px < 8; ++px)
        EXPECT_EQ(graph::getpixel(50 + r, 60 + 15 - (8 * i + px)) != 0, (glyph[r] & (0x80 >> px)) != 0);
  }
  // The total of the set bits of both glyphs must equal the ink on the whole screen, so a pixel
  // outside the area checked above would show.
  EXPECT_EQ(ink().count, [] {
    long n = 0;
    for (const char c : {'A', 'B'})
      for (const auto row : graph::font::BITMAP[static_cast<unsigned char>(c)]) n += __builtin_popcount(row);
    return n;
  }());
}

TEST_F(Text, OuttextDrawsAtAndMovesTheCurrentPosition) {
  graph::settextstyle(graph::SMALL_FONT, graph::HORIZ_DIR, 6);
  graph::moveto(30, 40);
  graph::outtext("Tortel");
  // The position moves right by the width of the text and its row stays the same, so a second call
  // would carry on directly after the first.
  EXPECT_EQ(graph::getx(), 30 + graph::textwidth("Tortel"));
  EXPECT_EQ(graph::gety(), 40);
  const Ink b = ink();
  EXPECT_GE(b.left, 30);
  EXPECT_GE(b.top, 40);
}

TEST_F(Text, ReportsGlyphWorkWithThePixelsWritten) {
  test_support::WorkRecorder recorder;
  graph::outtextxy(0, 0, "Hi");
  // The two characters end at column -85, left of the screen. The call is still reported, with 0
  // pixels, and since it adds no ink, the count taken afterwards still belongs to the first call.
  graph::outtextxy(-100, 0, "Hi");
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_EQ(recorder.calls[0], std::pair(graph::Work::glyph, ink().count));
  EXPECT_EQ(recorder.calls[1], std::pair(graph::Work::glyph, 0L));
}

TEST(TextClosed, DrawingWithoutGraphicsIsAnError) {
  // This context is made current without initgraph, which is why the test does not use the fixture
  // that opens a screen. The error is read from the same context.
  graph::Context context;
  graph::UseContext use(context);
  graph::outtextxy(0, 0, "x");
  EXPECT_EQ(graph::graphresult(), graph::GR_NO_INIT_GRAPH);
}

TEST(FontTables, EveryVisibleCharacterHasAGlyph) {
  // Bytes 0 and 255 are outside the loop and the space is skipped, as these are the blank
  // characters of the code page.
  for (int byte = 1; byte < 255; ++byte) {
    if (byte == ' ') continue;
    const graph::font::Bitmap& glyph = graph::font::BITMAP[byte];
    EXPECT_TRUE(std::any_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row != 0; }))
        << "byte " << byte;
  }
  // Letters that console fonts like to fold into a look-alike keep their own glyph.
  for (const auto& [one, other] : {std::pair{"─"_cp437, "═"_cp437}, {"│"_cp437, "║"_cp437}, {"┼"_cp437, "╬"_cp437},
                                   {"┌"_cp437, "╔"_cp437}, {"↑"_cp437, "▲"_cp437}})
    EXPECT_NE(graph::font::BITMAP[static_cast<unsigned char>(one[0])],
              graph::font::BITMAP[static_cast<unsigned char>(other[0])])
        << cp437::to_utf8(other);
  // Looping over a string literal also visits its closing zero, which the test of c lets through.
  // The three escaped bytes are "é", "É" and "ñ" in code page 437.
  for (const graph::font::StrokedFont* f :
       {&graph::font::TRIPLEX, &graph::font::SMALL, &graph::font::SANS_SERIF, &graph::font::GOTHIC})
    for (const unsigned char c : "AZaz09!~\x82\x90\xA4") EXPECT_TRUE(c == 0 || f->glyphs[c].present) << int(c);
}

}  // namespace
