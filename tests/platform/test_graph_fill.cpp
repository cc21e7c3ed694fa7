// Bars, fill patterns, filled polygons and flood fill.
#include <climits>
#include <set>
#include <vector>

#include "tests/platform/test_graph_support.h"

using namespace graph;
using graph_test::count_color;
using graph_test::GraphTest;
using graph_test::pixel_map;

namespace {

// The 8 x 8 bitmap of a pattern as drawn: 1 where the fill colour landed.
std::array<std::uint8_t, 8> drawn_pattern(int pattern) {
  setbkcolor(BLACK);
  setfillstyle(pattern, WHITE);
  bar(0, 0, 7, 7);
  std::array<std::uint8_t, 8> bits{};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (getpixel(x, y) == WHITE) bits[y] |= static_cast<std::uint8_t>(0x80 >> x);
  return bits;
}

bool bit(const std::array<std::uint8_t, 8>& p, int x, int y) { return p[y & 7] & (0x80 >> (x & 7)); }

}  // namespace

TEST_F(GraphTest, BarFillsCornersIncludedWithoutOutline) {
  setcolor(YELLOW);
  setfillstyle(SOLID_FILL, RED);
  bar(1, 1, 3, 2);
  bar(6, 2, 5, 1);  // corners in any order
  EXPECT_EQ(pixel_map(0, 0, 6, 3),
            ".......\n"
            ".444.44\n"
            ".444.44\n"
            ".......\n");
  setviewport(2, 2, 4, 3, true);
  bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(count_color(RED), 10 + 6 - 2);
}

TEST_F(GraphTest, EmptyAndSolidPatternsUseTheBackgroundAndTheFillColour) {
  setbkcolor(BLUE);
  setfillstyle(EMPTY_FILL, RED);
  bar(0, 0, 15, 15);
  EXPECT_EQ(count_color(BLUE), 256);
  setfillstyle(SOLID_FILL, RED);
  bar(0, 0, 15, 15);
  EXPECT_EQ(count_color(RED), 256);
}

TEST_F(GraphTest, TwelvePatternsAreDistinctAndLookLikeTheirNames) {
  std::set<std::array<std::uint8_t, 8>> seen;
  for (int p = EMPTY_FILL; p <= CLOSE_DOT_FILL; ++p) seen.insert(drawn_pattern(p));
  EXPECT_EQ(seen.size(), 12u);
  const auto lines = drawn_pattern(LINE_FILL);
  for (const std::uint8_t row : lines) EXPECT_TRUE(row == 0x00 || row == 0xFF);
  for (const int p : {LTSLASH_FILL, SLASH_FILL, BKSLASH_FILL, LTBKSLASH_FILL}) {
    const auto bits = drawn_pattern(p);
    const int dy = (p == LTSLASH_FILL || p == SLASH_FILL) ? -1 : 1;  // slashes rise to the right
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (bit(bits, x, y)) {
          EXPECT_TRUE(bit(bits, x + 1, y + dy + 8)) << "pattern " << p;
        }
  }
  const auto light = drawn_pattern(LTSLASH_FILL), heavy = drawn_pattern(SLASH_FILL);
  int light_count = 0, heavy_count = 0;
  for (int i = 0; i < 64; ++i) {
    light_count += bit(light, i % 8, i / 8);
    heavy_count += bit(heavy, i % 8, i / 8);
  }
  EXPECT_LT(light_count, heavy_count);
  for (int p = LINE_FILL; p <= CLOSE_DOT_FILL; ++p) {
    const auto bits = drawn_pattern(p);
    int ones = 0;
    for (const std::uint8_t row : bits) ones += __builtin_popcount(row);
    EXPECT_GT(ones, 0) << p;
    EXPECT_LT(ones, 64) << p;
  }
}

TEST_F(GraphTest, PatternsAreAlignedToTheScreenNotToTheShape) {
  setfillstyle(XHATCH_FILL, GREEN);
  bar(0, 0, 31, 31);
  const std::string whole = pixel_map(8, 8, 23, 23);
  cleardevice();
  setviewport(3, 5, 100, 100, true);
  bar(5, 3, 20, 18);  // the same screen area, reached from elsewhere
  EXPECT_EQ(pixel_map(8, 8, 23, 23), whole);
}

TEST_F(GraphTest, UserPatternPaintsOnesInFillColourAndZerosInBackground) {
  setbkcolor(CYAN);
  setfillpattern({0xF0, 0x0F, 0, 0, 0, 0, 0, 0}, MAGENTA);
  EXPECT_EQ(getfillsettings().pattern, USER_FILL);
  bar(0, 0, 9, 2);
  EXPECT_EQ(pixel_map(0, 0, 9, 2),
            "5555333355\n"
            "3333555533\n"
            "3333333333\n");
  setfillstyle(SOLID_FILL, RED);
  setfillstyle(USER_FILL, RED);  // keeps the user bitmap
  bar(0, 0, 9, 0);
  EXPECT_EQ(pixel_map(0, 0, 9, 0), "4444333344\n");
}

TEST_F(GraphTest, FillpolyFillsTheInteriorAndOutlinesInTheCurrentColour) {
  setcolor(YELLOW);
  setfillstyle(SOLID_FILL, LIGHTBLUE);
  const Point triangle[] = {{4, 0}, {8, 6}, {0, 6}};
  fillpoly(triangle);
  EXPECT_EQ(pixel_map(0, 0, 8, 6),
            "....E....\n"
            "...E9E...\n"
            "...E9E...\n"
            "..E999E..\n"
            ".E99999E.\n"
            ".E99999E.\n"
            "EEEEEEEEE\n");
}

TEST_F(GraphTest, FillpolyUsesTheEvenOddRule) {
  setcolor(WHITE);
  setfillstyle(SOLID_FILL, RED);
  // A pentagram: its centre is covered twice and stays unfilled.
  const Point star[] = {{50, 0}, {79, 90}, {2, 34}, {98, 34}, {21, 90}};
  fillpoly(star);
  EXPECT_EQ(pixel(50, 50), 0);
  EXPECT_EQ(pixel(50, 15), RED);
  EXPECT_EQ(pixel(20, 40), RED);
  EXPECT_EQ(pixel(0, 0), 0);
}

TEST_F(GraphTest, FillpolyDrawsTheTurtleImage) {
  setcolor(YELLOW);
  setfillstyle(SOLID_FILL, LIGHTBLUE);
  const Point shape[] = {{15, 1}, {10, 15}, {20, 15}, {15, 1}};
  fillpoly(shape);
  EXPECT_EQ(pixel(15, 1), YELLOW);
  EXPECT_EQ(pixel(15, 8), LIGHTBLUE);
  EXPECT_EQ(pixel(15, 14), LIGHTBLUE);
  for (int x = 10; x <= 20; ++x) EXPECT_EQ(pixel(x, 15), YELLOW);
  EXPECT_EQ(count_color(YELLOW) + count_color(LIGHTBLUE) + count_color(BLACK), 640 * 480);
  // Mirror-symmetric about x = 15, like the shape.
  for (int y = 0; y <= 16; ++y)
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(pixel(15 - d, y), pixel(15 + d, y)) << d << "," << y;
}

TEST_F(GraphTest, FillpolyWithHugeCoordinatesFillsTheClipRectangle) {
  setviewport(10, 10, 29, 19, true);
  setfillstyle(SOLID_FILL, GREEN);
  const Point square[] = {{-1000000000, -1000000000}, {1000000000, -1000000000},
                          {1000000000, 1000000000}, {-1000000000, 1000000000}};
  fillpoly(square);
  EXPECT_EQ(count_color(GREEN), 200);
  EXPECT_EQ(pixel(10, 10), GREEN);
  EXPECT_EQ(pixel(29, 19), GREEN);
  const Point extreme[] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}};
  fillpoly(extreme);
  fillpoly({});
}

TEST_F(GraphTest, FloodfillPaintsTheRegionInsideTheBorder) {
  setcolor(RED);
  rectangle(1, 1, 6, 4);
  setfillstyle(SOLID_FILL, GREEN);
  floodfill(3, 2, RED);
  EXPECT_EQ(pixel_map(0, 0, 7, 5),
            "........\n"
            ".444444.\n"
            ".422224.\n"
            ".422224.\n"
            ".444444.\n"
            "........\n");
  floodfill(1, 1, RED);  // seed on the border: nothing
  EXPECT_EQ(count_color(GREEN), 8);
}

TEST_F(GraphTest, FloodfillIsFourConnected) {
  setcolor(WHITE);
  line(0, 5, 5, 0);  // a diagonal border keeps the corner apart
  setfillstyle(SOLID_FILL, BLUE);
  setviewport(0, 0, 20, 20, true);
  floodfill(0, 0, WHITE);
  EXPECT_EQ(pixel_map(0, 0, 6, 6),
            "11111F.\n"
            "1111F..\n"
            "111F...\n"
            "11F....\n"
            "1F.....\n"
            "F......\n"
            ".......\n");
}

TEST_F(GraphTest, FloodfillStopsAtTheViewportWhenClippingAndAtTheScreenOtherwise) {
  setfillstyle(SOLID_FILL, BROWN);
  setviewport(100, 100, 109, 104, true);
  floodfill(3, 3, WHITE);
  EXPECT_EQ(count_color(BROWN), 50);
  setviewport(100, 100, 109, 104, false);
  floodfill(3, 3, WHITE);
  EXPECT_EQ(count_color(BROWN), 640 * 480);
  setfillstyle(SOLID_FILL, RED);
  floodfill(INT_MAX, INT_MIN, WHITE);  // seed off the screen
  floodfill(-101, 0, WHITE);
  EXPECT_EQ(count_color(RED), 0);
}

TEST_F(GraphTest, FloodfillFindsTheRegionBeforePainting) {
  setcolor(WHITE);
  rectangle(0, 0, 20, 20);
  // The fill colour is the border colour, with a pattern: terminates, and
  // the 0 bits take the background colour.
  setbkcolor(BLUE);
  setfillstyle(INTERLEAVE_FILL, WHITE);
  floodfill(10, 10, WHITE);
  EXPECT_EQ(count_color(WHITE), 80 + (19 * 19 + 1) / 2);
  EXPECT_EQ(count_color(BLUE), 19 * 19 / 2);
  // Filling a region with its own colour leaves it as it was.
  setfillstyle(SOLID_FILL, BLACK);
  setbkcolor(BLACK);
  floodfill(100, 100, WHITE);
  EXPECT_EQ(count_color(BLACK), 640 * 480 - 80 - 19 * 19);
}

TEST_F(GraphTest, FloodfillReachesEveryCornerOfASpiral) {
  setcolor(WHITE);
  // A square spiral corridor; every cell of it is reachable only the long way round.
  std::vector<Point> spiral;
  int x0 = 0, y0 = 0, x1 = 200, y1 = 200;
  while (x1 - x0 > 4) {
    spiral.push_back({x0, y0});
    spiral.push_back({x1, y0});
    spiral.push_back({x1, y1});
    spiral.push_back({x0 + 4, y1});
    x0 += 4, y0 += 4, x1 -= 4, y1 -= 4;
    spiral.push_back({x0, y1 + 4 - 4});
  }
  drawpoly(spiral);
  const long border = count_color(WHITE);
  setfillstyle(SOLID_FILL, GREEN);
  setviewport(0, 0, 200, 200, true);
  floodfill(2, 2, WHITE);
  EXPECT_EQ(count_color(GREEN) + border, 201L * 201);
}
