// Bars, fill patterns, filled polygons and flood fill.
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <utility>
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

namespace {

using test_support::Picture;

// A flood fill worked out pixel by pixel on a picture of the screen, apart from
// the service: the 4-connected pixels not of the border colour that hold the
// seed, within the bounds (screen pixels), each painted from the pattern's bits
// (aligned to the screen) in the fill or the background colour. Also the
// number of pixels painted.
std::pair<Picture, long> filled_by_hand(Picture picture, test_support::Rect bounds, int seed_x, int seed_y,
                                        int border, const std::array<std::uint8_t, 8>& bits, int fill, int back) {
  const auto inside = [&](int x, int y) {
    return x >= bounds.left && x <= bounds.right && y >= bounds.top && y <= bounds.bottom;
  };
  std::vector<std::vector<bool>> reached(picture.height(), std::vector<bool>(picture.width(), false));
  std::vector<std::pair<int, int>> queue;
  if (inside(seed_x, seed_y) && picture.at(seed_x, seed_y) != border) {
    queue.emplace_back(seed_x, seed_y);
    reached[seed_y][seed_x] = true;
  }
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const auto [x, y] = queue[next];
    for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
      if (inside(nx, ny) && !reached[ny][nx] && picture.at(nx, ny) != border) {
        reached[ny][nx] = true;
        queue.emplace_back(nx, ny);
      }
    }
  }
  for (const auto& [x, y] : queue) picture.set(x, y, bit(bits, x, y) ? fill : back);
  return {picture, static_cast<long>(queue.size())};
}

// Random pixels in the rectangle (screen pixels): the border colour with the
// given chance, any other colour otherwise.
void scatter(std::mt19937& random, test_support::Rect area, int border, double border_share) {
  std::bernoulli_distribution is_border(border_share);
  std::uniform_int_distribution<int> colour(0, 15);
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x) {
      int c = colour(random);
      if (is_border(random)) c = border;
      else if (c == border) c = (c + 1) % 16;
      putpixel(x, y, c);
    }
}

// Walls of the border colour on every other row of the rectangle, each with a
// gap at alternate ends and a few random holes, so that most of the region is
// rows lying between two long walls.
void walled_rows(std::mt19937& random, test_support::Rect area, int border) {
  std::uniform_int_distribution<int> hole(area.left, area.right);
  setcolor(border);
  for (int y = area.top + 1; y <= area.bottom; y += 2) {
    const bool gap_right = (y / 2) % 2 == 0;
    line(area.left + (gap_right ? 0 : 1), y, area.right - (gap_right ? 1 : 0), y);
    for (int i = 0; i < (y % 3); ++i) putpixel(hole(random), y, BLACK);
  }
}

struct FloodCase {
  const char* name;
  std::function<void(std::mt19937&)> draw;  // the screen before the fill
  ViewPort view;
  int seed_x, seed_y;  // relative to the viewport
  int border;
  int pattern;  // a fill pattern, or USER_FILL with user_bits
  std::array<std::uint8_t, 8> user_bits;
  int fill, back;
};

}  // namespace

// Every fill matches the one worked out by hand, pixel for pixel, over shapes
// that make a fill cheap or dear: a small square, rows between long walls,
// random walls, patterns whose colours include the border's.
TEST_F(GraphTest, FloodfillMatchesAFillWorkedOutPixelByPixel) {
  const std::array<std::uint8_t, 8> stripes{0xF0, 0x0F, 0xCC, 0x33, 0x81, 0x42, 0x24, 0x18};
  const ViewPort screen_view{0, 0, 639, 479, true};
  const std::vector<FloodCase> cases{
      {"a 16 x 16 square", [](std::mt19937&) { setcolor(WHITE); rectangle(100, 100, 117, 117); }, screen_view,
       108, 108, WHITE, SOLID_FILL, {}, GREEN, BLACK},
      {"a 16 x 16 square, patterned, in a viewport", [](std::mt19937&) { setcolor(RED); rectangle(203, 51, 220, 68); },
       {200, 50, 300, 100, true}, 10, 10, RED, USER_FILL, stripes, YELLOW, BLUE},
      {"rows between long walls", [](std::mt19937& r) { walled_rows(r, {0, 0, 639, 479}, WHITE); }, screen_view, 5, 0,
       WHITE, SOLID_FILL, {}, CYAN, BLACK},
      {"rows between long walls, a pattern and the wall colour",
       [](std::mt19937& r) { walled_rows(r, {40, 30, 239, 129}, LIGHTRED); }, {40, 30, 239, 129, true}, 100, 0,
       LIGHTRED, USER_FILL, stripes, LIGHTRED, GREEN},
      {"random walls, clipped", [](std::mt19937& r) { scatter(r, {0, 0, 319, 239}, WHITE, 0.35); },
       {20, 20, 300, 200, true}, 0, 0, WHITE, INTERLEAVE_FILL, {}, MAGENTA, BLACK},
      {"random walls, not clipped", [](std::mt19937& r) { scatter(r, {0, 0, 639, 479}, BLUE, 0.3); },
       {300, 200, 339, 239, false}, 0, 0, BLUE, XHATCH_FILL, {}, BLUE, LIGHTGRAY},
      {"a wall colour that covers the screen but for a rim", [](std::mt19937&) {
         setfillstyle(SOLID_FILL, BROWN);
         bar(1, 1, 638, 478);
       }, screen_view, 0, 0, BROWN, HATCH_FILL, {}, WHITE, DARKGRAY},
  };
  for (const FloodCase& c : cases) {
    SCOPED_TRACE(c.name);
    setviewport(0, 0, 639, 479, true);
    setbkcolor(BLACK);
    cleardevice();
    std::array<std::uint8_t, 8> bits = c.user_bits;
    if (c.pattern != USER_FILL) bits = drawn_pattern(c.pattern);
    cleardevice();
    std::mt19937 random(7);
    c.draw(random);
    // The service's bounds: the viewport when clipping, the screen otherwise.
    const test_support::Rect bounds =
        c.view.clip ? test_support::Rect{c.view.left, c.view.top, c.view.right, c.view.bottom}
                    : test_support::Rect{0, 0, 639, 479};
    const int sx = c.view.left + c.seed_x, sy = c.view.top + c.seed_y;
    ASSERT_NE(pixel(sx, sy), c.border) << "the seed must lie in a region";
    const auto [expected, painted] =
        filled_by_hand(test_support::screen(), bounds, sx, sy, c.border, bits, c.fill, c.back);
    EXPECT_GT(painted, 200) << "the case fills too little to tell";
    setviewport(c.view.left, c.view.top, c.view.right, c.view.bottom, c.view.clip);
    setbkcolor(c.back);
    if (c.pattern == USER_FILL) {
      setfillpattern(c.user_bits, c.fill);
    } else {
      setfillstyle(c.pattern, c.fill);
    }
    test_support::WorkRecorder recorder;
    floodfill(c.seed_x, c.seed_y, c.border);
    EXPECT_TRUE(test_support::screen() == expected);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].second, painted) << "the pixels reported";
  }
}

// Bars across whole rows take another road than narrower ones; the pixels are
// the same either way: the rows asked for, the pattern aligned to the screen.
TEST_F(GraphTest, BarsAcrossWholeRowsPaintJustThoseRows) {
  const std::array<std::uint8_t, 8> stripes{0xF0, 0x0F, 0xCC, 0x33, 0x81, 0x42, 0x24, 0x18};
  struct Style {
    int pattern, fill, back;
  };
  for (const Style style : {Style{SOLID_FILL, RED, BLUE}, Style{EMPTY_FILL, RED, BLUE}, Style{USER_FILL, RED, BLUE},
                            Style{USER_FILL, GREEN, GREEN}}) {
    SCOPED_TRACE(style.pattern);
    setviewport(0, 0, 639, 479, true);
    setbkcolor(BLACK);
    cleardevice();
    setbkcolor(style.back);
    if (style.pattern == USER_FILL) {
      setfillpattern(stripes, style.fill);
    } else {
      setfillstyle(style.pattern, style.fill);
    }
    const std::array<std::uint8_t, 8> bits = style.pattern == USER_FILL ? stripes
                                             : style.pattern == SOLID_FILL ? std::array<std::uint8_t, 8>{0xFF, 0xFF,
                                                   0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}
                                                                            : std::array<std::uint8_t, 8>{};
    setviewport(0, 37, 639, 52, true);
    bar(-5, 0, 700, 100);  // cut to the viewport's 16 whole rows
    for (int y = 35; y <= 54; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int expected = y < 37 || y > 52 ? BLACK : bit(bits, x, y) ? style.fill : style.back;
        ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
      }
    }
  }
}
