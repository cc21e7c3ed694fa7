// SVG pictures of the screen: small programs drawn, saved, rasterised by a real
// renderer and compared with the screen; what the file holds (one shape per
// call, nothing of what was covered or erased, title and size); write failures.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "compare.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "platform/graph/svg.h"
#include "svg_picture.h"
#include "test_graph_support.h"

namespace {

using namespace cp437::literals;
namespace fs = std::filesystem;

// A fresh screen recorded from its opening on.
class SvgTest : public graph_test::GraphTest {
 protected:
  // The base class has already opened a screen when this body runs. Recording is switched on first
  // and the screen opened again, so that the record starts with an empty screen and later calls
  // are kept as shapes.
  SvgTest() {
    graph::record_svg(true);
    int driver = graph::DETECT, mode = 0;
    graph::initgraph(driver, mode, "");
  }
  // Saves the screen's picture in the test's output folder.
  std::string save(const std::string& name = "picture") {
    // The assertion below is an EXPECT because a function that returns a value cannot use ASSERT.
    // After a failed write the path is still returned, and the caller goes on with it.
    const std::string path = (test_support::output_folder() / (name + ".svg")).string();
    std::string error;
    EXPECT_TRUE(graph::write_svg(path, "Test", &error)) << error;
    return path;
  }
};

// The sprite of the turtle, as the library captures it: a yellow-edged light
// blue triangle in a 31 x 31 block.
std::vector<std::uint8_t> turtle_block() {
  // The sprite is drawn in a context of its own, so neither the screen under test nor its record
  // sees the triangle. The guard is declared after the context and is therefore destroyed before
  // it.
  graph::Context scratch;
  const graph::UseContext use(scratch);
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  graph::setcolor(graph::YELLOW);
  graph::setfillstyle(graph::SOLID_FILL, graph::LIGHTBLUE);
  // The first corner is repeated to close the outline.
  const std::array<graph::Point, 4> shape{{{15, 1}, {10, 15}, {20, 15}, {15, 1}}};
  graph::fillpoly(shape);
  // Both corners belong to the block, so 0 to 30 means 31 columns and 31 rows. The buffer must
  // have its full size before getimage fills it.
  std::vector<std::uint8_t> block(graph::imagesize(0, 0, 30, 30));
  graph::getimage(0, 0, 30, 30, block);
  return block;
}

struct Program {
  const char* name;
  std::function<void()> draw;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Program.
// Failure messages then show the program's name and not the bytes of the object.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

// The 24 lines lie 7.5 degrees apart and cover half a turn, which is enough because each one
// passes through the centre to the other side.
void crossing_lines() {
  for (int i = 0; i < 24; ++i) {
    const double a = std::numbers::pi * i / 24;
    // The colours run from 1 to 15 and start again at 1 when i is 15. Colour 0 is left out because
    // it is the background and the line would not show.
    graph::setcolor(1 + i % 15);
    // The same rounded offset is subtracted for one end and added for the other, which keeps the
    // line centred on (320, 240). For i = 8 the angle is 60 degrees and the offset (100, 173),
    // giving (220, 67)-(420, 413).
    graph::line(320 - static_cast<int>(std::lround(200 * std::cos(a))), 240 - static_cast<int>(std::lround(200 * std::sin(a))),
                320 + static_cast<int>(std::lround(200 * std::cos(a))), 240 + static_cast<int>(std::lround(200 * std::sin(a))));
  }
  graph::setcolor(graph::WHITE);
  graph::moveto(10, 10);
  graph::lineto(600, 30);
  // This starts where lineto stopped, at (600, 30), and ends at (100, 430).
  graph::linerel(-500, 400);
  graph::rectangle(620, 470, 20, 300);
  const std::array<graph::Point, 4> zigzag{{{30, 450}, {60, 400}, {90, 450}, {120, 400}}};
  graph::drawpoly(zigzag);
}

void fills_against_arcs() {
  graph::setcolor(graph::YELLOW);
  graph::circle(150, 150, 80);
  graph::setfillstyle(graph::SOLID_FILL, graph::RED);
  // The fill spreads from the centre until it meets the yellow circle, so the border colour must
  // be the one the outline was drawn in.
  graph::floodfill(150, 150, graph::YELLOW);
  graph::setcolor(graph::LIGHTGREEN);
  graph::arc(400, 200, 30, 300, 100);
  // The two radii close the sector so that the fill below stays inside. At 30 degrees the arc's
  // end is 87 right and 50 up, at 300 degrees 50 right and 87 down. A gap at either end would let
  // the fill run out over the screen.
  graph::line(400, 200, 400 + 87, 200 - 50);
  graph::line(400, 200, 400 + 50, 200 + 87);
  graph::setfillstyle(graph::HATCH_FILL, graph::LIGHTCYAN);
  graph::floodfill(350, 200, graph::LIGHTGREEN);
  graph::setcolor(graph::LIGHTMAGENTA);
  graph::ellipse(320, 400, 0, 360, 150, 50);
  graph::setfillstyle(graph::INTERLEAVE_FILL, graph::BROWN);
  graph::floodfill(320, 400, graph::LIGHTMAGENTA);
  graph::setcolor(graph::WHITE);
  // This arc is drawn on top of the patterned fill, so the fill has to show round it as it does on
  // the screen.
  graph::ellipse(320, 400, 200, 340, 100, 30);
}

void patterns_and_polygons() {
  // The bars and the star are drawn with a blue background, which is set back to black before the
  // picture is saved.
  graph::setbkcolor(graph::BLUE);
  for (int p = graph::EMPTY_FILL; p <= graph::USER_FILL; ++p) {
    if (p == graph::USER_FILL)
      graph::setfillpattern({0x18, 0x3C, 0x7E, 0xFF, 0xFF, 0x7E, 0x3C, 0x18}, graph::YELLOW);
    else
      graph::setfillstyle(p, graph::YELLOW);
    // Each bar is 45 pixels wide with a gap of 4 before the next. With p going from 0 to 12, the
    // last one ends at column 637, just inside the screen.
    graph::bar(5 + p * 49, 5, 49 + p * 49, 60);
  }
  graph::setcolor(graph::WHITE);
  graph::setfillstyle(graph::XHATCH_FILL, graph::LIGHTRED);
  // The sides of this star cross one another and go twice round the middle. That is where fill
  // rules can disagree, so the rendered file and the screen must treat the middle alike.
  const std::array<graph::Point, 6> star{{{320, 100}, {380, 300}, {220, 180}, {420, 180}, {260, 300}, {320, 100}}};
  graph::fillpoly(star);
  graph::setbkcolor(graph::BLACK);
  // These two pixels have one empty column between them, which must still be there in the rendered
  // picture.
  graph::putpixel(500, 400, graph::LIGHTGREEN);
  graph::putpixel(502, 400, graph::LIGHTCYAN);
}

void texts() {
  graph::setcolor(graph::YELLOW);
  graph::outtextxy(10, 10, "Programme de démonstration: à côté"_cp437);
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 3);
  graph::setcolor(graph::LIGHTCYAN);
  graph::outtextxy(10, 30, "Size 3"_cp437);
  graph::settextstyle(graph::DEFAULT_FONT, graph::VERT_DIR, 2);
  graph::outtextxy(600, 100, "Upwards"_cp437);
  const int fonts[] = {graph::TRIPLEX_FONT, graph::SMALL_FONT, graph::SANS_SERIF_FONT, graph::GOTHIC_FONT};
  // The four stroked fonts start at rows 80, 150, 220 and 290, in colours 9 to 12.
  for (int i = 0; i < 4; ++i) {
    graph::settextstyle(fonts[i], graph::HORIZ_DIR, 4);
    graph::setcolor(9 + i);
    graph::outtextxy(10, 80 + 70 * i, "élève, çà et là"_cp437);
  }
  graph::settextstyle(graph::TRIPLEX_FONT, graph::VERT_DIR, 3);
  graph::outtextxy(520, 60, "Vertical"_cp437);
}

void clipped_viewports() {
  graph::setviewport(100, 100, 300, 250, true);
  graph::setcolor(graph::WHITE);
  // On the screen this line runs from (50, 80) to (500, 400), with both ends outside the viewport,
  // so it is cut twice.
  graph::line(-50, -20, 400, 300);
  graph::setcolor(graph::LIGHTGREEN);
  graph::circle(190, 70, 90);
  graph::setcolor(graph::YELLOW);
  // The text starts at screen column 250 and its 15 characters of 8 pixels would reach column 369.
  // The viewport ends at 300, so the cut falls inside a letter.
  graph::outtextxy(150, 20, "cut at the edge"_cp437);
  graph::settextstyle(graph::GOTHIC_FONT, graph::HORIZ_DIR, 4);
  graph::outtextxy(-20, 10, "Gothic"_cp437);
  graph::setfillstyle(graph::SLASH_FILL, graph::LIGHTRED);
  graph::bar(150, 100, 260, 200);
  const std::array<graph::Point, 4> wedge{{{-30, 40}, {80, 200}, {-30, 160}, {-30, 40}}};
  graph::setcolor(graph::LIGHTBLUE);
  graph::fillpoly(wedge);
  // Clip off: drawing relative to the viewport, cut only by the screen.
  graph::setviewport(400, 300, 500, 400, false);
  graph::setcolor(graph::LIGHTMAGENTA);
  // The centre is at (450, 350) on the screen, and the circle reaches past the viewport's edges at
  // 500 and 400 without being cut.
  graph::circle(50, 50, 80);
  // The arc's centre, (700, 500) on the screen, is off it, but the left half of the curve reaches
  // back to column 550 and is partly visible.
  graph::arc(300, 200, 90, 270, 150);
}

void erasing_in_black() {
  graph::setcolor(graph::WHITE);
  graph::line(10, 10, 600, 300);
  graph::circle(320, 240, 100);
  graph::outtextxy(100, 400, "gone"_cp437);
  graph::setcolor(graph::LIGHTRED);
  graph::line(10, 300, 600, 10);
  graph::setcolor(graph::BLACK);
  // Erasing works only if the reversed line covers exactly the same pixels; a different choice at
  // one step would leave a white speck. The black strokes also cut the light red line where they
  // cross it.
  graph::line(600, 300, 10, 10);  // drawn the other way
  graph::circle(320, 240, 100);
  graph::outtextxy(100, 400, "gone"_cp437);
  graph::setfillstyle(graph::SOLID_FILL, graph::BLACK);
  // The bar blanks everything from column 300 on, which leaves the left part of the light red line
  // to be seen.
  graph::bar(300, 0, 639, 479);
}

void images() {
  static const std::vector<std::uint8_t> turtle = turtle_block();
  graph::setcolor(graph::LIGHTGREEN);
  graph::line(0, 200, 639, 200);
  graph::setfillstyle(graph::SOLID_FILL, graph::RED);
  graph::bar(300, 150, 400, 250);
  // The turtle walking: each step takes the image off, draws, puts it back.
  int x = 20;
  // Putting the image a second time with XOR restores what was under it. The turtle has to be on
  // the screen before the loop, since each step begins by taking it off.
  graph::putimage(x - 14, 200 - 14, turtle, graph::XOR_PUT);
  for (int step = 0; step < 20; ++step) {
    graph::putimage(x - 14, 200 - 14, turtle, graph::XOR_PUT);
    // The trail is drawn while the turtle is off. The block covers rows 186 to 216, so a line
    // drawn under it at row 210 would be altered when the image is taken off.
    graph::setcolor(graph::YELLOW);
    graph::line(x, 210, x + 20, 210);
    x += 20;
    graph::putimage(x - 14, 200 - 14, turtle, graph::XOR_PUT);
  }
  graph::putimage(100, 300, turtle, graph::COPY_PUT);
  graph::putimage(130, 300, turtle, graph::OR_PUT);
  // The piece is taken after the walk and holds part of the red bar and of the turtle at its last
  // position, x = 420. It is put back inverted, so its black background turns white.
  std::vector<std::uint8_t> piece(graph::imagesize(300, 150, 420, 220));
  graph::getimage(300, 150, 420, 220, piece);
  graph::putimage(450, 350, piece, graph::NOT_PUT);
}

const Program PROGRAMS[] = {
    {"crossing_lines", crossing_lines},   {"fills_against_arcs", fills_against_arcs},
    {"patterns_and_polygons", patterns_and_polygons}, {"texts", texts},
    {"clipped_viewports", clipped_viewports}, {"erasing_in_black", erasing_in_black},
    {"images", images},
};

class SvgProgram : public SvgTest, public testing::WithParamInterface<Program> {};

// The fixture's constructor has switched recording on before the program draws. Looking like the
// screen is not enough: the file must also be free of the marker searched for below.
TEST_P(SvgProgram, RendersAsTheScreen) {
  GetParam().draw();
  const std::string path = save(GetParam().name);
  EXPECT_TRUE(test_support::well_formed(path));
  EXPECT_TRUE(test_support::shows(path, test_support::screen()));
  EXPECT_EQ(test_support::occurrences(test_support::read_text(path), "pixels-drawn-elsewhere"), 0)
      << "every pixel is shown by the call that drew it";
}

// The program's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores. It also names the saved file.
INSTANTIATE_TEST_SUITE_P(Programs, SvgProgram, testing::ValuesIn(PROGRAMS),
                         [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

// The shapes inside the groups of strokes, one a line.
long strokes_in(const std::string& svg) {
  // The count relies on the file having one element on a line and no group nested inside a group
  // of strokes, because the first closing tag ends the count. A group's opening line is not
  // counted itself.
  long shapes = 0;
  bool in_strokes = false;
  std::size_t start = 0;
  for (std::size_t end = svg.find('\n'); end != std::string::npos; start = end + 1, end = svg.find('\n', start)) {
    const std::string_view line(svg.data() + start, end - start);
    if (line.starts_with("<g fill=\"none\" stroke=")) in_strokes = true;
    else if (line == "</g>") in_strokes = false;
    else if (in_strokes) ++shapes;
  }
  return shapes;
}

TEST_F(SvgTest, EachCallIsOneShapeAndALineStaysALineWhenEnlarged) {
  for (int i = 0; i < 30; ++i) {
    graph::setcolor(1 + i % 15);
    graph::line(10 + 20 * i, 20, 40 + 20 * i, 120);
  }
  graph::setcolor(graph::WHITE);
  graph::circle(320, 300, 60);
  graph::arc(320, 300, 0, 135, 90);
  graph::ellipse(320, 300, 180, 360, 200, 100);
  graph::rectangle(50, 200, 150, 260);
  graph::setcolor(graph::LIGHTRED);
  graph::line(20, 450, 620, 250);  // slope 1/3
  const std::string path = save();
  // That is the 30 short lines plus the circle, the arc, the ellipse, the rectangle and the long
  // line.
  EXPECT_EQ(strokes_in(test_support::read_text(path)), 35);

  // At ten times the size, the top edge of the long line climbs a pixel or
  // two per column: a staircase of enlarged pixels would stand still for ten
  // columns and then jump ten rows.
  const test_support::Picture big = test_support::render_svg(path, 10);
  int previous_top = -1, largest_jump = 0;
  // The long line is at about row 357 in column 300 and row 323 in column 400, well inside the
  // rows searched. The search starts at row 270, below the short lines, because two of those are
  // light red as well.
  for (int x = 300 * 10; x < 400 * 10; ++x) {
    int top = -1;
    for (int y = 270 * 10; y < 400 * 10 && top < 0; ++y)
      if (big.at(x, y) == graph::LIGHTRED) top = y;
    ASSERT_GE(top, 0) << "column " << x;
    // The first column has no neighbour to compare with, which the starting value -1 marks.
    if (previous_top >= 0) largest_jump = std::max(largest_jump, std::abs(top - previous_top));
    previous_top = top;
  }
  EXPECT_LE(largest_jump, 2);
}

TEST_F(SvgTest, WhatIsCoveredOrErasedIsGone) {
  graph::setcolor(graph::LIGHTRED);
  graph::line(100, 100, 200, 150);
  graph::circle(400, 300, 40);
  graph::outtextxy(50, 400, "hidden"_cp437);
  graph::setfillstyle(graph::SOLID_FILL, graph::BLUE);
  graph::bar(90, 90, 210, 160);                // covers the line
  // Erasing repeats the same calls in black, so the same pixels are covered.
  graph::setcolor(graph::BLACK);
  graph::circle(400, 300, 40);                 // erases the circle
  graph::outtextxy(50, 400, "hidden"_cp437);   // and the text
  const std::string svg = test_support::read_text(save());
  // This is the colour of the line, the circle and the text, so no match means that none of the
  // three is left in the file.
  EXPECT_EQ(test_support::occurrences(svg, "#FF5555"), 0) << svg;
  // Both edges belong to the bar: 210 - 90 + 1 is 121 wide and 160 - 90 + 1 is 71 high.
  EXPECT_EQ(test_support::occurrences(svg, "<rect x=\"90\" y=\"90\" width=\"121\" height=\"71\" fill=\"#0000AA\"/>"), 1)
      << svg;
}

TEST_F(SvgTest, ATurtleTakenOffLeavesNothing) {
  const std::vector<std::uint8_t> turtle = turtle_block();
  graph::setcolor(graph::WHITE);
  graph::line(0, 100, 639, 100);
  for (int x = 20; x < 600; x += 10) {
    // The block covers rows 86 to 116 and so crosses the line at row 100. The second XOR undoes
    // the first at each of the 58 positions, and the line must come out as one shape, not as
    // pieces.
    graph::putimage(x, 86, turtle, graph::XOR_PUT);
    graph::putimage(x, 86, turtle, graph::XOR_PUT);
  }
  const std::string svg = test_support::read_text(save());
  EXPECT_EQ(test_support::occurrences(svg, "<g>"), 0) << "no image is left: " << svg;
  EXPECT_EQ(strokes_in(svg), 1) << "the line shows again whole";

  // One image left on the screen gives exactly one group, which shows that the zero above comes
  // from taking the images off.
  graph::putimage(300, 86, turtle, graph::XOR_PUT);
  const std::string path = save("shown");
  EXPECT_EQ(test_support::occurrences(test_support::read_text(path), "<g>"), 1);
  EXPECT_TRUE(test_support::shows(path, test_support::screen()));
}

TEST_F(SvgTest, CarriesTitleAndSize) {
  const std::string path = (test_support::output_folder() / "titled.svg").string();
  // The title holds the characters that have a meaning in XML, and they must be written as
  // entities for the file to stay well formed.
  ASSERT_TRUE(graph::writesvg(path, "Tortel <demo> & \"friends\""));
  const std::string svg = test_support::read_text(path);
  EXPECT_NE(svg.find("<title>Tortel &lt;demo&gt; &amp; &quot;friends&quot;</title>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("width=\"640\" height=\"480\" viewBox=\"0 0 640 480\""), std::string::npos) << svg;
  EXPECT_TRUE(test_support::well_formed(path));
}

TEST_F(SvgTest, AWriteThatFailsSaysWhyAndSetsTheErrorCode) {
  const std::string path = (test_support::output_folder() / "no-such-folder" / "picture.svg").string();
  std::string error;
  EXPECT_FALSE(graph::write_svg(path, "Test", &error));
  EXPECT_EQ(error, path + ": No such file or directory");
  // Reading the result clears it, so the code checked below comes from writesvg and not from an
  // earlier call.
  graph::graphresult();
  EXPECT_FALSE(graph::writesvg(path, "Test"));
  EXPECT_EQ(graph::graphresult(), graph::GR_IO_ERROR);
}

// A program that never asked for recording still gets a true picture: what
// it drew before as whole pixels, what it draws after as shapes.
using SvgUnrecordedTest = graph_test::GraphTest;

TEST_F(SvgUnrecordedTest, StartsFromWhatTheScreenShows) {
  fills_against_arcs();
  const std::string before = (test_support::output_folder() / "before.svg").string();
  ASSERT_TRUE(graph::writesvg(before, "Test"));
  // Nothing had asked for recording when the arcs and fills were drawn, so the first file has no
  // strokes, yet it must look like the screen.
  EXPECT_EQ(strokes_in(test_support::read_text(before)), 0);
  EXPECT_TRUE(test_support::shows(before, test_support::screen()));

  graph::setcolor(graph::WHITE);
  graph::line(0, 0, 639, 479);
  const std::string after = (test_support::output_folder() / "after.svg").string();
  ASSERT_TRUE(graph::writesvg(after, "Test"));
  // The line drawn after the first save is kept as a shape, while the older drawing stays as
  // pixels beneath it.
  EXPECT_EQ(strokes_in(test_support::read_text(after)), 1);
  EXPECT_TRUE(test_support::shows(after, test_support::screen()));
}

}  // namespace
