// Pixels, the current position, lines with clipping, rectangles and polylines.
#include <climits>
#include <random>

#include "tests/platform/test_graph_support.h"

using namespace graph;
using graph_test::GraphTest;
using graph_test::pixel_map;

// The viewport covers screen pixels 10 to 19 both ways, so local 0 to 9 lies inside it and local
// 10 is the first column beyond. A local point lands at the origin plus its coordinates: (9, 9)
// becomes (19, 19).
TEST_F(GraphTest, PutpixelIsRelativeToTheViewportAndClipsLikeAllDrawing) {
  setviewport(10, 10, 19, 19, true);
  putpixel(0, 0, RED);
  putpixel(9, 9, RED);
  putpixel(10, 0, RED);   // right of the viewport: clipped
  putpixel(-1, 0, RED);   // left of it: clipped
  EXPECT_EQ(pixel(10, 10), RED);
  EXPECT_EQ(pixel(19, 19), RED);
  EXPECT_EQ(graph_test::count_color(RED), 2);
  setviewport(10, 10, 19, 19, false);
  putpixel(20, 0, RED);     // outside the viewport, on the screen: drawn
  putpixel(-11, 0, RED);    // off the screen: dropped
  // Adding the origin to INT_MAX does not fit in an int. The count of 3 below holds only if this
  // point is dropped and does not wrap round onto the screen.
  putpixel(INT_MAX, INT_MIN, RED);
  EXPECT_EQ(pixel(30, 10), RED);
  // Changing the viewport erases nothing, so the two earlier pixels still count beside the one at
  // (30, 10).
  EXPECT_EQ(graph_test::count_color(RED), 3);
}

TEST_F(GraphTest, GetpixelIsRelativeToTheViewportButNeverClippedByIt) {
  putpixel(5, 5, GREEN);
  putpixel(639, 479, CYAN);
  setviewport(10, 10, 20, 20, true);
  EXPECT_EQ(getpixel(-5, -5), GREEN);
  // 629 + 10 and 469 + 10 give (639, 479), the last pixel of the screen. One column further, local
  // 630, is off the screen and reads as 0.
  EXPECT_EQ(getpixel(629, 469), CYAN);
  EXPECT_EQ(getpixel(630, 0), 0);
  EXPECT_EQ(getpixel(-11, -11), 0);
  EXPECT_EQ(getpixel(INT_MIN, INT_MAX), 0);
}

TEST_F(GraphTest, LinesIncludeBothEndsAndFollowBresenham) {
  struct Case {
    int x1, y1, x2, y2;
    const char* map;  // the area (0, 0)-(5, 3)
  };
  // For (0, 0)-(5, 2) the ideal heights 0, 0.4, 0.8, 1.2, 1.6, 2 round to rows 0, 0, 1, 1, 2, 2.
  // For (0, 0)-(4, 2), columns 1 and 3 fall on 0.5 and 1.5 and take rows 1 and 2.
  const Case cases[] = {
      {0, 0, 5, 0, "FFFFFF\n......\n......\n......\n"},
      {2, 0, 2, 3, "..F...\n..F...\n..F...\n..F...\n"},
      {0, 0, 3, 3, "F.....\n.F....\n..F...\n...F..\n"},
      {0, 0, 5, 2, "FF....\n..FF..\n....FF\n......\n"},
      {0, 3, 5, 0, ".....F\n...FF.\n.FF...\nF.....\n"},
      {1, 0, 2, 3, ".F....\n.F....\n..F...\n..F...\n"},
      {4, 2, 4, 2, "......\n......\n....F.\n......\n"},
      // Exact halves take the pixel further along the walk from the left end.
      {0, 0, 4, 2, "F.....\n.FF...\n...FF.\n......\n"},
      {0, 2, 4, 0, "...FF.\n.FF...\nF.....\n......\n"},
  };
  for (const Case& c : cases) {
    cleardevice();
    line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(pixel_map(0, 0, 5, 3), c.map) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    cleardevice();
    // Swapping the ends must give the same pixels. A walk from whichever end comes first would
    // settle the exact halves differently: from (4, 2) back to (0, 0), column 3 would take row 1
    // and not 2.
    line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(pixel_map(0, 0, 5, 3), c.map) << "reversed";
  }
}

TEST_F(GraphTest, ClippedLinesKeepExactlyThePixelsOfTheUnclippedLine) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> x(0, 639), y(0, 479);
  for (int i = 0; i < 300; ++i) {
    const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    cleardevice();
    setviewport(200, 150, 420, 330, true);
    // Subtracting the viewport's origin puts this line on the same screen pixels as the whole line
    // drawn below. Clipping that restarted the line from a rounded point on the border would shift
    // some of its steps, and the two maps would differ.
    line(x1 - 200, y1 - 150, x2 - 200, y2 - 150);
    setviewport(0, 0, 639, 479, true);
    const std::string clipped = pixel_map(200, 150, 420, 330);
    const std::string whole =
        test_support::pixel_map(test_support::drawn_alone([&] { line(x1, y1, x2, y2); }), {200, 150, 420, 330});
    ASSERT_EQ(clipped, whole) << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

TEST_F(GraphTest, LinesWithFarAwayEndsDrawTheirVisiblePartQuickly) {
  line(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);  // the diagonal x == y
  // The diagonal leaves through the bottom edge after row 479, so 480 pixels are lit and columns
  // 480 to 639 stay empty.
  for (int i = 0; i < 480; ++i) ASSERT_EQ(pixel(i, i), WHITE) << i;
  EXPECT_EQ(graph_test::count_color(WHITE), 480);
  cleardevice();
  // y = x / 2 exactly, with halves stepping at the half: y = floor((x + 1) / 2).
  line(-2000000000, -1000000000, 2000000000, 1000000000);
  // Column 1 is at height 0.5 and takes row 1, column 2 takes row 1, column 3 at 1.5 takes row 2.
  // Column 639 is at row 320, still on the screen, so all 640 columns hold a pixel.
  for (int px = 0; px < 640; ++px) ASSERT_EQ(pixel(px, (px + 1) / 2), WHITE) << px;
  EXPECT_EQ(graph_test::count_color(WHITE), 640);
  cleardevice();
  // The widths and heights here exceed the range of int. The second line keeps x + y at -1 and
  // misses the screen, and the first passes through (5, 5), so pixel (100, 5) can come from the
  // horizontal line alone.
  line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  line(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
  line(INT_MIN, 5, INT_MAX, 5);
  EXPECT_EQ(pixel(100, 5), WHITE);
  cleardevice();
  line(-100, 600, 800, 600);  // entirely below the screen
  line(700, -5, 700, 500);    // entirely right of it
  EXPECT_EQ(graph_test::count_color(WHITE), 0);
}

TEST_F(GraphTest, LinetoAndLinerelMoveThePositionLineDoesNot) {
  moveto(2, 1);
  lineto(5, 1);
  EXPECT_EQ(getx(), 5);
  linerel(0, 2);
  EXPECT_EQ(gety(), 3);
  line(0, 0, 0, 3);
  EXPECT_EQ(getx(), 5);
  EXPECT_EQ(gety(), 3);
  EXPECT_EQ(pixel_map(0, 0, 6, 3),
            "F......\n"
            "F.FFFF.\n"
            "F....F.\n"
            "F....F.\n");
  // A move past the range of int stops at its limit: INT_MAX - 1 + 5 gives INT_MAX, and INT_MIN +
  // 1 - 5 gives INT_MIN. The relative line that follows must hold there too.
  moveto(INT_MAX - 1, INT_MIN + 1);
  moverel(5, -5);
  EXPECT_EQ(getx(), INT_MAX);
  EXPECT_EQ(gety(), INT_MIN);
  linerel(1, -1);
  EXPECT_EQ(getx(), INT_MAX);
  EXPECT_EQ(gety(), INT_MIN);
}

TEST_F(GraphTest, RectangleDrawsTheOutlineWhateverTheCornerOrder) {
  setcolor(YELLOW);
  const char* expected =
      "......\n"
      ".EEEE.\n"
      ".E..E.\n"
      ".EEEE.\n"
      "......\n";
  for (const auto& c : {std::array{1, 1, 4, 3}, std::array{4, 3, 1, 1}, std::array{4, 1, 1, 3}}) {
    cleardevice();
    rectangle(c[0], c[1], c[2], c[3]);
    EXPECT_EQ(pixel_map(0, 0, 5, 4), expected);
  }
  cleardevice();
  rectangle(2, 1, 2, 3);  // a box one pixel wide is a line
  EXPECT_EQ(pixel_map(0, 0, 3, 4), "....\n..E.\n..E.\n..E.\n....\n");
}

TEST_F(GraphTest, RectangleIsClippedAtTheViewport) {
  setviewport(2, 2, 6, 5, true);
  // On the screen this outline runs from (0, 3) to (12, 12). Its left, right and bottom sides fall
  // outside the viewport, and the top side keeps columns 2 to 6. Pulling the corners in to the
  // viewport first would wrongly draw sides along its border.
  rectangle(-2, 1, 10, 10);
  EXPECT_EQ(pixel_map(0, 0, 8, 7),
            ".........\n"
            ".........\n"
            ".........\n"
            "..FFFFF..\n"
            ".........\n"
            ".........\n"
            ".........\n"
            ".........\n");
}

TEST_F(GraphTest, DrawpolyIsAnOpenPolyline) {
  // No side joins (0, 2) back to (0, 0), which is why the map has a blank at (0, 1).
  const Point zigzag[] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
  drawpoly(zigzag);
  EXPECT_EQ(pixel_map(0, 0, 4, 3),
            "FFFF.\n"
            "...F.\n"
            "FFFF.\n"
            ".....\n");
  cleardevice();
  const Point single[] = {{2, 1}};
  // One point gives one pixel, and an empty list draws nothing.
  drawpoly(single);
  drawpoly({});
  EXPECT_EQ(pixel_map(0, 0, 4, 2), ".....\n..F..\n.....\n");
}

TEST_F(GraphTest, WithClippingOffLinesAreCutOnlyAtTheScreen) {
  setviewport(100, 100, 200, 200, false);
  line(-150, 0, 0, 0);  // from off the screen's left edge to the viewport origin
  // The line runs from screen column -50 to 100 on row 100, and columns 0 to 100 are visible: 101
  // pixels.
  EXPECT_EQ(graph_test::count_color(WHITE), 101);
  EXPECT_EQ(pixel(0, 100), WHITE);
  EXPECT_EQ(pixel(100, 100), WHITE);
  setviewport(100, 100, 200, 200, true);
  line(0, 10, -150, 10);
  // With clipping on, the line from column 100 leftwards keeps its first pixel alone, which brings
  // the count to 102.
  EXPECT_EQ(graph_test::count_color(WHITE), 102);
  EXPECT_EQ(pixel(100, 110), WHITE);
}
