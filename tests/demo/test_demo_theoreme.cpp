// The full-turn theorem chapter as the user sees it at its thirteen key reads
// (eleven prompts and the two inspection panels): the theorem panel, a petal
// beside its code, the sub-window cleared, framed and inspected, six petals in
// it, six painted ones with a stem, the whole screen as turtle window and its
// panel, and the whole screen cleared. Positions come from the layout formulas
// at 640 x 480, the petals from their ideal geometry, the fills from the
// patterns' own definitions.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "demo_reads.h"
#include "demo_run.h"

namespace {

using namespace demotest;

constexpr int before_chapter = reads_before(5);
constexpr int chapter_reads = reads_of(5);  // eleven prompts and the two inspection panels
constexpr int infoxyi_read = 5;
constexpr int infowt_read = 10;
constexpr int white = 15;
constexpr int grey = 7;  // light blue over yellow: the turtle's interior over a line

const Run& whole_run() { return shared_run("theoreme", answers(before_chapter + chapter_reads) + "{ESC}"); }

// The screen at the chapter's n-th key read (1..13).
Shot at_read(int n) { return whole_run().shot(before_chapter + n); }

// ---- Layout at 640 x 480 --------------------------------------------------------

int rounded(double v) { return static_cast<int>(std::lround(v)); }

constexpr int max_x = 639, max_y = 479;
int xscr(int i) { return rounded(max_x * i / 10.0); }
int yscr(int i) { return rounded(max_y * i / 10.0); }
const int shadow_dx = rounded(xscr(1) / 10.0), shadow_dy = rounded(yscr(1) / 10.0);

// The drawing area below the title bar, and its tenths.
const Rect drawing_area{1, rounded(yscr(1) / 3.0 + 2), max_x - 1, max_y - 1};
int xi(int i) { return rounded((drawing_area.right - drawing_area.left) * i / 10.0); }
int yi(int i) { return rounded((drawing_area.bottom - drawing_area.top) * i / 10.0); }

// The petals' turtle window, made of the screen tenths.
const Rect sub_window{xscr(5), yscr(1), xscr(8), yscr(8)};

// Where a turtle window puts the turtle: its centre, halves rounded up.
struct Pixel {
  int x, y;
};
Pixel centre(Rect window) {
  return {window.left + rounded((window.right - window.left) / 2.0),
          window.top + rounded((window.bottom - window.top) / 2.0)};
}

bool inside(Rect r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

// The 31 x 31 square of the turtle image around a turtle position.
Rect turtle_square(Pixel at) { return {at.x - 14, at.y - 14, at.x + 16, at.y + 16}; }

// The turtle shown pointing up at `at`: the image's rear edge, image row 15
// from column 10 to 20, lies one row below the position, and its light blue
// inside is above that edge; nowhere else in the region is there light blue.
void expect_turtle_up_at(const Shot& shot, Pixel at, Rect region) {
  EXPECT_TRUE(all(shot, yellow, {at.x - 4, at.y + 1, at.x + 6, at.y + 1})) << "rear edge of the turtle";
  const auto body = bounds(shot, light_blue, region);
  ASSERT_TRUE(body.has_value()) << "no turtle";
  EXPECT_GE(body->left, at.x - 3);
  EXPECT_LE(body->right, at.x + 5);
  EXPECT_GE(body->top, at.y - 12);
  EXPECT_LE(body->bottom, at.y);
}

// True when some pixel of the row has the colour.
bool row_has(const Shot& shot, int colour, int y, int left, int right) {
  return count(shot, colour, {left, y, right, y}) > 0;
}

// A text line of the 8 x 8 font whose top is at row y: its letters (each line
// here has a capital, a bracket or a tall letter) reach row y, and nothing of
// it lies on the row above.
void expect_text_line_at(const Shot& shot, int y, int left, int right, const std::string& which) {
  EXPECT_TRUE(row_has(shot, yellow, y, left, right)) << which << ": nothing on its top row " << y;
  EXPECT_FALSE(row_has(shot, yellow, y - 1, left, right)) << which << ": something on the row above it, " << y - 1;
}

// ---- Petals ------------------------------------------------------------------------

struct Point {
  double x, y;
};

double distance(Point a, double x, double y) { return std::hypot(a.x - x, a.y - y); }

// The petal that the turtle draws from `start` with `heading`: two quarter arcs
// of radius 60 turning right, so the lens shared by the circle centred 60 steps
// to the turtle's right and the one centred 60 steps ahead of it.
struct Petal {
  static constexpr double radius = 60;
  Point start;
  int heading;

  Point along(double steps, int degrees) const {
    const double a = degrees * M_PI / 180;
    return {start.x + steps * std::sin(a), start.y - steps * std::cos(a)};
  }
  Point right_centre() const { return along(radius, heading + 90); }
  Point ahead_centre() const { return along(radius, heading); }
  // The far end, on the petal's axis at heading + 45.
  Point tip() const { return along(radius * std::sqrt(2.0), heading + 45); }

  // Inside both circles by at least margin.
  bool holds(double x, double y, double margin) const {
    return distance(right_centre(), x, y) <= radius - margin && distance(ahead_centre(), x, y) <= radius - margin;
  }
  // Within tolerance of one of the two arcs.
  bool on_outline(double x, double y, double tolerance) const {
    const double d1 = distance(right_centre(), x, y), d2 = distance(ahead_centre(), x, y);
    return (std::abs(d1 - radius) <= tolerance && d2 <= radius + tolerance) ||
           (std::abs(d2 - radius) <= tolerance && d1 <= radius + tolerance);
  }
  // Away from both whole circles by more than margin.
  bool clear_of_circles(double x, double y, double margin) const {
    return std::abs(distance(right_centre(), x, y) - radius) > margin &&
           std::abs(distance(ahead_centre(), x, y) - radius) > margin;
  }
  // Points along the outline, one per degree of each arc.
  std::vector<Point> outline_points() const {
    std::vector<Point> points;
    for (const auto& [centre, other] : {std::pair{right_centre(), ahead_centre()}, {ahead_centre(), right_centre()}})
      for (int degree = 0; degree < 360; ++degree) {
        const double a = degree * M_PI / 180;
        const Point p{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        if (distance(other, p.x, p.y) <= radius) points.push_back(p);
      }
    return points;
  }
};

// The six petals round the turtle's position, each 60 degrees on from the last.
std::array<Petal, 6> six_petals(Pixel at) {
  std::array<Petal, 6> petals{};
  for (int k = 1; k <= 6; ++k) petals[k - 1] = {{double(at.x), double(at.y)}, 60 * (k - 1)};
  return petals;
}

// Every point of the petal's outline has a yellow pixel next to it, outside the
// region left out (where the turtle stands).
void expect_outline_drawn(const Shot& shot, const Petal& petal, Rect left_out, const std::string& which) {
  int missing = 0;
  for (const Point& p : petal.outline_points()) {
    const int x = rounded(p.x), y = rounded(p.y);
    if (inside(left_out, x, y)) continue;
    missing += count(shot, yellow, {x - 1, y - 1, x + 1, y + 1}) == 0;
  }
  EXPECT_EQ(missing, 0) << which << ": outline points with no yellow pixel next to them";
}

// ---- Fill patterns -----------------------------------------------------------------

// Whether fill pattern `pattern` paints the screen pixel (x, y) in the fill
// colour rather than the background. The patterns repeat every 8 pixels from
// the screen's top-left corner.
bool pattern_bit(int pattern, int x, int y) {
  const int rising = (x + y) % 8;          // the same along a diagonal rising to the right
  const int falling = ((x - y) % 8 + 8) % 8;  // the same along a diagonal falling to the right
  switch (pattern) {
    case 1: return true;                  // solid
    case 2: return y % 4 == 0;            // horizontal lines, one row in four
    case 3: return rising == 7;           // light slashes, one pixel wide
    case 4: return (rising + 1) % 8 < 3;  // slashes, three pixels wide
    case 5: return falling < 3;           // back slashes, three pixels wide
    case 6: return falling == 0;          // light back slashes, one pixel wide
    default: ADD_FAILURE() << "no pattern " << pattern; return false;
  }
}

// ---- Reading the inspection panels ----------------------------------------------------

// Reads white 8 x 8 text back from a panel, knowing only the glyphs it has
// seen at places where the text is known.
class PanelReader {
 public:
  void learn(const Shot& shot, int x, int y, const std::string& text) {
    for (std::size_t j = 0; j < text.size(); ++j) glyphs_[cell(shot, x + 8 * static_cast<int>(j), y)] = text[j];
  }
  // n characters from (x, y); '?' for a glyph not learned.
  std::string read(const Shot& shot, int x, int y, int n) const {
    std::string text;
    for (int j = 0; j < n; ++j) {
      const auto found = glyphs_.find(cell(shot, x + 8 * j, y));
      text += found == glyphs_.end() ? '?' : found->second;
    }
    return text;
  }

 private:
  static std::uint64_t cell(const Shot& shot, int x, int y) {
    std::uint64_t bits = 0;
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) bits = bits << 1 | (shot.at(x + col, y + row) == white ? 1u : 0u);
    return bits;
  }
  std::map<std::uint64_t, char> glyphs_{{0, ' '}};
};

constexpr int panel_text_x = 5;
int infoxyi_row_y(int i) { return 12 * i + 5; }

// Glyphs from the infoxyi panel: the title's letters and the digits of the
// row numbers (row i shows i in its two index cells, columns 3 and 4).
PanelReader reader_from_infoxyi(const Shot& panel) {
  PanelReader reader;
  reader.learn(panel, panel_text_x, 5, "Windtur square: Center");
  for (int i = 1; i <= 10; ++i) {
    char index[3];
    std::snprintf(index, sizeof index, "%2d", i);
    reader.learn(panel, panel_text_x + 8 * 3, infoxyi_row_y(i), index);
  }
  return reader;
}

std::string right_aligned(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

// ---- The screens ---------------------------------------------------------------------

TEST(FullTurnTheorem, ThirteenKeyReads) {
  const demotest::Run& run = whole_run();
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_GE(run.key_reads(), before_chapter + chapter_reads);
  // After its last read the chapter ends: a further read belongs to the next
  // chapter, which has drawn its own frame on the screen left empty.
  if (run.key_reads() > before_chapter + chapter_reads) {
    const auto next = run.shot(before_chapter + chapter_reads + 1);
    EXPECT_TRUE(outline(next, yellow, {0, 0, max_x, max_y})) << next.path();
  }
}

TEST(FullTurnTheorem, TheoremPanel) {
  const auto shot = at_read(1);
  SCOPED_TRACE(shot.path());
  const Rect face{rounded(xi(1) * 0.5), rounded(yi(1) * 0.6 + yi(1)), rounded(xi(1) * 0.5 + xi(9)),
                  rounded(yi(1) * 2.9 + yi(1))};
  ASSERT_EQ(face.left, 32);
  ASSERT_EQ(face.bottom, 179);
  // Its yellow frame, drawn from the panel's corner, lies on the face's edges.
  EXPECT_TRUE(outline(shot, yellow, {face.left, face.top, face.left + xi(9), face.top + rounded(yi(1) * 2.3 - 1)}));
  EXPECT_TRUE(all(shot, light_blue, {face.left + 1, face.top + 1, face.left + 2, face.bottom - 1}));
  // The light red shadow shows along the right and bottom edges only.
  const Rect shadow{face.left + shadow_dx, face.top + shadow_dy, face.right + shadow_dx, face.bottom + shadow_dy};
  EXPECT_TRUE(all(shot, light_red, {face.right + 1, shadow.top, shadow.right, shadow.bottom}));
  EXPECT_TRUE(all(shot, light_red, {shadow.left, face.bottom + 1, shadow.right, shadow.bottom}));
  EXPECT_EQ(shot.at(face.right + 1, face.top + shadow_dy - 1), black);
  EXPECT_EQ(shot.at(face.left + shadow_dx - 1, face.bottom + 1), black);

  // Seven lines at round(yi[1] * f) from the face's top: 1.25 * 46 = 57.5 gives 58.
  const Rect inner{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
  const double rows[] = {0.1, 0.33, 0.56, 1.02, 1.25, 1.74, 1.97};
  bool text_row[480] = {};
  for (double f : rows) {
    const int y = face.top + rounded(yi(1) * f);
    expect_text_line_at(shot, y, inner.left, inner.right, "line at " + std::to_string(f));
    for (int r = y; r < y + 8; ++r) text_row[r] = true;
  }
  EXPECT_EQ(face.top + rounded(yi(1) * 1.25), 132);
  for (int y = inner.top; y <= inner.bottom; ++y)
    EXPECT_TRUE(text_row[y] || !row_has(shot, yellow, y, inner.left, inner.right)) << "text on row " << y;
  const auto text = bounds(shot, yellow, inner);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->left, face.left + rounded(xi(1) * 0.05));

  // The turtle is shown at the drawing area's centre, pointing up.
  expect_turtle_up_at(shot, centre(drawing_area), {1, face.bottom + shadow_dy + 1, 638, 400});
}

TEST(FullTurnTheorem, PetalBesideItsCode) {
  const auto shot = at_read(2);
  SCOPED_TRACE(shot.path());
  // Ten lines of code at (20, 10k + 10) in the drawing area; lines 6 to 9 are
  // indented by four blanks.
  for (int k = 1; k <= 10; ++k) {
    const int y = drawing_area.top + 10 * k + 10;
    expect_text_line_at(shot, y, 1, 300, "code line " + std::to_string(k));
    const auto line = bounds(shot, yellow, {1, y, 300, y + 7});
    ASSERT_TRUE(line.has_value());
    const int left = drawing_area.left + 20 + (k >= 6 && k <= 9 ? 4 * 8 : 0);
    EXPECT_GE(line->left, left) << "code line " << k;
    EXPECT_LE(line->left, left + 2) << "code line " << k;
  }

  // The petal from the centre, heading 0: its tip 60 right and 60 up, the
  // outline within a pixel of the two arcs, the pixels mirrored about the axis
  // at 45 degrees; the turtle back on the start point, pointing up.
  const Pixel start = centre(drawing_area);
  const Petal petal{{double(start.x), double(start.y)}, 0};
  const Rect turtle = turtle_square(start);
  const Rect around{start.x - 5, start.y - 65, start.x + 65, start.y + 5};
  expect_turtle_up_at(shot, start, turtle);
  expect_outline_drawn(shot, petal, turtle, "the petal");
  const auto drawn = bounds(shot, yellow, {turtle.right + 1, around.top, around.right, around.bottom});
  ASSERT_TRUE(drawn.has_value());
  EXPECT_EQ(drawn->top, rounded(petal.tip().y));
  EXPECT_EQ(drawn->right, rounded(petal.tip().x));
  EXPECT_EQ(shot.at(rounded(petal.tip().x), rounded(petal.tip().y)), yellow);
  int off_outline = 0, unmirrored = 0;
  for (int y = around.top; y <= around.bottom; ++y)
    for (int x = around.left; x <= around.right; ++x) {
      if (inside(turtle, x, y)) continue;
      const bool lit = shot.at(x, y) == yellow;
      off_outline += lit && !petal.on_outline(x, y, 1.0);
      // The mirror of (dx, dy) about the line through the start at heading 45.
      const int mx = start.x - (y - start.y), my = start.y - (x - start.x);
      if (!inside(turtle, mx, my)) unmirrored += lit != (shot.at(mx, my) == yellow);
    }
  EXPECT_EQ(off_outline, 0) << "yellow pixels off the two arcs";
  EXPECT_EQ(unmirrored, 0) << "pixels whose mirror image differs";
}

// The frame drawn in the sub-window: one pixel inside its left and top edges,
// on its right and bottom ones.
Rect sub_window_frame() {
  return {sub_window.left + 1, sub_window.top + 1, sub_window.left + (sub_window.right - sub_window.left),
          sub_window.top + (sub_window.bottom - sub_window.top)};
}

TEST(FullTurnTheorem, SubWindowClearedThenFramed) {
  ASSERT_EQ(sub_window.left, 320);
  ASSERT_EQ(sub_window.bottom, 383);
  const auto cleared = at_read(3);
  SCOPED_TRACE(cleared.path());
  EXPECT_TRUE(all(cleared, black, sub_window)) << "the petal inside the sub-window is wiped";
  EXPECT_TRUE(row_has(cleared, yellow, drawing_area.top + 20, 1, 300)) << "the code beside it stays";
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(pane_line_shown(cleared, k), k == 1) << "pane line " << k;

  const auto framed = at_read(4);
  SCOPED_TRACE(framed.path());
  const Rect frame = sub_window_frame();
  EXPECT_TRUE(outline(framed, yellow, frame));
  EXPECT_TRUE(all(framed, black, {sub_window.left, sub_window.top, sub_window.left, sub_window.bottom}));
  EXPECT_TRUE(all(framed, black, {sub_window.left, sub_window.top, sub_window.right, sub_window.top}));
  EXPECT_TRUE(all(framed, black, {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(pane_line_shown(framed, k), k <= 3) << "pane line " << k;
}

TEST(FullTurnTheorem, InfoxyiShowsTheSubWindowTenths) {
  const auto panel = at_read(infoxyi_read);
  SCOPED_TRACE(panel.path());
  const int width = xscr(3), height = yscr(3) + rounded(yscr(1) * 0.1);
  EXPECT_TRUE(outline(panel, white, {1, 1, width - 1, height - 1}));
  EXPECT_TRUE(all(panel, blue, {0, 0, width, 0}));
  EXPECT_TRUE(all(panel, red, {width + 1, shadow_dy, width + shadow_dx, height + shadow_dy}));
  EXPECT_TRUE(all(panel, red, {shadow_dx, height + 1, width + shadow_dx, height + shadow_dy}));
  EXPECT_TRUE(outline(panel, yellow, sub_window_frame())) << "the frame beside the panel";

  const PanelReader reader = reader_from_infoxyi(panel);
  const int wide = sub_window.right - sub_window.left, high = sub_window.bottom - sub_window.top;
  for (int i = 1; i <= 10; ++i) {
    const int y = infoxyi_row_y(i);
    EXPECT_EQ(reader.read(panel, panel_text_x + 8 * 7, y, 4), right_aligned(rounded(wide * i / 10.0), 4))
        << "xi[" << i << "]";
    EXPECT_EQ(reader.read(panel, panel_text_x + 8 * 19, y, 4), right_aligned(rounded(high * i / 10.0), 4))
        << "yi[" << i << "]";
  }
}

TEST(FullTurnTheorem, SecondTitleClearsNothing) {
  const auto shot = at_read(6);
  SCOPED_TRACE(shot.path());
  // The frame of the sub-window and the pane face are still there.
  EXPECT_TRUE(outline(shot, yellow, sub_window_frame()));
  EXPECT_TRUE(all(shot, blue, {560, 455, 606, 462})) << "the pane's face";
  // The border and the title bar are drawn again where infoxyi's panel had
  // blanked them, and nothing of the panel is drawn back.
  EXPECT_TRUE(outline(shot, yellow, {0, 0, max_x, max_y}));
  EXPECT_TRUE(all(shot, red, {1, 1, 638, 3}));
  const Rect under_panel{0, drawing_area.top, xscr(3) + shadow_dx, yscr(3) + rounded(yscr(1) * 0.1) + shadow_dy};
  for (int colour : {int(blue), int(red), white})
    EXPECT_EQ(count(shot, colour, under_panel), 0) << "colour " << colour << " where infoxyi's panel was";
  expect_text_line_at(shot, drawing_area.top + 20, 1, 300, "the code of petale, written again");
}

TEST(FullTurnTheorem, SixPetalsRoundTheSubWindowCentre) {
  const auto shot = at_read(6);
  SCOPED_TRACE(shot.path());
  const Pixel at = centre(sub_window);
  ASSERT_EQ(at.x, 416);
  ASSERT_EQ(at.y, 216);
  const auto petals = six_petals(at);
  const Rect nothing{-1, -1, -1, -1};
  for (int k = 1; k <= 6; ++k) {
    const Petal& petal = petals[k - 1];
    expect_outline_drawn(shot, petal, nothing, "petal " + std::to_string(k));
    EXPECT_EQ(shot.at(rounded(petal.tip().x), rounded(petal.tip().y)), yellow) << "tip of petal " << k;
  }
  const Rect frame = sub_window_frame();
  int stray = 0;
  for (int y = frame.top + 1; y < frame.bottom; ++y)
    for (int x = frame.left + 1; x < frame.right; ++x) {
      if (shot.at(x, y) != yellow) continue;
      bool on_petal = false;
      for (const Petal& petal : petals) on_petal = on_petal || petal.on_outline(x, y, 1.5);
      stray += !on_petal;
    }
  EXPECT_EQ(stray, 0) << "yellow pixels off every petal";
  EXPECT_EQ(count(shot, light_blue, sub_window), 0) << "the turtle is hidden";
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(pane_line_shown(shot, k)) << "pane line " << k;
}

TEST(FullTurnTheorem, PaintedPetals) {
  const auto shot = at_read(7);
  SCOPED_TRACE(shot.path());
  const Pixel at = centre(sub_window);
  const auto petals = six_petals(at);
  const Rect turtle = turtle_square(at);
  const Rect frame = sub_window_frame();
  // Each pixel clear of the outlines belongs to the first petal that holds it
  // (a later petal's fill stops at the outline of the one before), or to none.
  std::array<long, 7> checked{};
  std::array<long, 7> wrong{};
  for (int y = frame.top + 1; y < frame.bottom; ++y)
    for (int x = frame.left + 1; x < frame.right; ++x) {
      if (inside(turtle, x, y)) continue;
      bool clear = true;
      for (const Petal& petal : petals) clear = clear && petal.clear_of_circles(x, y, 2);
      if (!clear) continue;
      int painter = 0;
      for (int k = 6; k >= 1; --k)
        if (petals[k - 1].holds(x, y, 0)) painter = k;
      const int expected = painter != 0 && pattern_bit(painter, x, y) ? painter : black;
      ++checked[painter];
      wrong[painter] += shot.at(x, y) != expected;
    }
  EXPECT_EQ(wrong[0], 0) << "pixels outside the petals that are not black";
  for (int k = 1; k <= 6; ++k) {
    EXPECT_GT(checked[k], 300) << "petal " << k;
    EXPECT_EQ(wrong[k], 0) << "petal " << k << ": pixels off pattern " << k << " in colour " << k;
  }
  EXPECT_GT(count(shot, grey, turtle) + count(shot, light_blue, turtle), 0) << "the turtle is shown at the centre";
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(pane_line_shown(shot, k)) << "pane line " << k;
}

TEST(FullTurnTheorem, StemStraightDownFromTheCentre) {
  const Pixel at = centre(sub_window);
  const Pixel end{at.x, at.y + 100};
  const Rect stem{at.x, at.y + 1, at.x, end.y - 15};  // down to the turtle's square
  EXPECT_FALSE(all(at_read(7), yellow, stem)) << "no stem before its prompt";
  const auto shot = at_read(8);
  SCOPED_TRACE(shot.path());
  EXPECT_TRUE(all(shot, yellow, stem));
  // Below the petals the stem is one pixel wide.
  EXPECT_TRUE(all(shot, black, {at.x - 1, at.y + 64, at.x - 1, stem.bottom}));
  EXPECT_TRUE(all(shot, black, {at.x + 1, at.y + 64, at.x + 1, stem.bottom}));
  expect_turtle_up_at(shot, end, turtle_square(end));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(pane_line_shown(shot, k), k == 1) << "pane line " << k;
}

TEST(FullTurnTheorem, WholeScreenWindowAndInfowt) {
  const auto window = at_read(9);
  SCOPED_TRACE(window.path());
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(pane_line_shown(window, k), k <= 3) << "pane line " << k;
  EXPECT_EQ(count(window, light_blue, {0, 0, max_x, 400}), 0) << "windturtle hides the turtle";
  EXPECT_TRUE(outline(window, yellow, sub_window_frame())) << "nothing is cleared";

  const auto panel = at_read(infowt_read);
  SCOPED_TRACE(panel.path());
  const int width = xscr(5), height = yscr(1) + rounded(yscr(1) * 0.35);
  EXPECT_TRUE(outline(panel, white, {1, 1, width - 1, height - 1}));
  EXPECT_TRUE(all(panel, red, {width + 1, shadow_dy, width + shadow_dx, height + shadow_dy}));
  const PanelReader reader = reader_from_infoxyi(at_read(infoxyi_read));
  EXPECT_EQ(reader.read(panel, panel_text_x + 8 * 9, 17, 2), "0 ") << "xwintur1";
  EXPECT_EQ(reader.read(panel, panel_text_x + 8 * 20, 17, 2), "0 ") << "ywintur1";
  EXPECT_EQ(reader.read(panel, panel_text_x + 8 * 9, 29, 4), std::to_string(max_x) + " ") << "xwintur2";
  EXPECT_EQ(reader.read(panel, panel_text_x + 8 * 22, 29, 4), std::to_string(max_y) + " ") << "ywintur2";
  EXPECT_EQ(reader.read(panel, panel_text_x + 8 * 9, 41, 5), "true ") << "fencetur";
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(pane_line_shown(panel, k)) << "pane line " << k;

  const auto after = at_read(11);
  SCOPED_TRACE(after.path());
  EXPECT_TRUE(all(after, black, {0, 0, width + shadow_dx, height + shadow_dy})) << "the panel is wiped";
}

TEST(FullTurnTheorem, WholeScreenCleared) {
  const auto warning = at_read(12);
  SCOPED_TRACE(warning.path());
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(pane_line_shown(warning, k), k != 3) << "pane line " << k;
  const Rect frame = sub_window_frame();  // its top left corner went with infowt's panel
  EXPECT_TRUE(all(warning, yellow, {frame.right, frame.top, frame.right, frame.bottom}));
  EXPECT_TRUE(all(warning, yellow, {frame.left, frame.bottom, frame.right, frame.bottom}));

  // Frame, title bar, drawings and pane are gone; only the key prompt is there.
  const auto cleared = at_read(13);
  SCOPED_TRACE(cleared.path());
  const Rect prompt{xscr(1) - rounded(xscr(1) / 1.3), yscr(9) - rounded(yscr(1) / 4.0),
                    xscr(3) - rounded(xscr(1) / 1.3), yscr(9) + rounded(yscr(1) / 2.0)};
  const Rect with_shadow{prompt.left, prompt.top, prompt.right + shadow_dx, prompt.bottom + shadow_dy};
  long lit = 0;
  for (int y = 0; y <= max_y; ++y)
    for (int x = 0; x <= max_x; ++x) lit += !inside(with_shadow, x, y) && cleared.at(x, y) != black;
  EXPECT_EQ(lit, 0) << "pixels left outside the prompt";
  EXPECT_TRUE(outline(cleared, yellow, {prompt.left, prompt.top, prompt.left + xscr(2) - 1,
                                       prompt.top + rounded(yscr(1) / 4.0 * 3)}));
  EXPECT_TRUE(all(cleared, red, {prompt.left + 1, prompt.top + 1, prompt.left + 2, prompt.bottom - 1}));
}

}  // namespace
