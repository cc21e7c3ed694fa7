// Position arithmetic: rounding, angle reduction, exact and mirrored cosines
// and sines (for arcs), the eight half headings of the moves, the image choice,
// tenths and the 16-bit wrap.
#include <gtest/gtest.h>

#include <cmath>

#include "turtle/arith.h"

using namespace tortel::arith;

TEST(Arith, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(round_half_away(0.5), 1);
  EXPECT_EQ(round_half_away(-0.5), -1);
  EXPECT_EQ(round_half_away(319.5), 320);
  EXPECT_EQ(round_half_away(2.49), 2);
  EXPECT_EQ(round_half_away(-2.51), -3);
}

TEST(Arith, NormangleReducesToZeroTo359) {
  struct Case {
    int angle, reduced;
  };
  for (const Case& c : {Case{0, 0}, Case{359, 359}, Case{360, 0}, Case{725, 5}, Case{-5, 355},
                        Case{-360, 0}, Case{-361, 359}, Case{32767, 7}, Case{-32768, 352}}) {
    EXPECT_EQ(normangle(c.angle), c.reduced) << c.angle;
  }
}

TEST(Arith, MathematicalAngles) {
  EXPECT_EQ(mathdeg(0), 450);
  EXPECT_EQ(mathdeg(90), 360);
  EXPECT_EQ(mathdeg(-90), 540);
}

// Where a cosine or sine is 0, 1/2 or 1 in size it is that number exactly;
// elsewhere it is the library's cosine to the last place or so.
TEST(Arith, DirectionsAreExactAtMultiplesOf30And90) {
  const double root3 = std::sqrt(3.0L) / 2;
  struct Case {
    int degrees;
    double cos, sin;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{30, root3, 0.5}, Case{60, 0.5, root3}, Case{90, 0, 1},
                        Case{120, -0.5, root3}, Case{150, -root3, 0.5}, Case{180, -1, 0},
                        Case{210, -root3, -0.5}, Case{240, -0.5, -root3}, Case{270, 0, -1},
                        Case{300, 0.5, -root3}, Case{330, root3, -0.5}, Case{-30, root3, -0.5},
                        Case{450, 0, 1}}) {
    const Direction d = direction(c.degrees);
    EXPECT_NEAR(d.cos, c.cos, 1e-15) << c.degrees;
    EXPECT_NEAR(d.sin, c.sin, 1e-15) << c.degrees;
    const auto exact = [](double v) { return v == 0 || std::abs(v) == 0.5 || std::abs(v) == 1; };
    if (exact(c.cos)) {
      EXPECT_EQ(d.cos, c.cos) << c.degrees;
    }
    if (exact(c.sin)) {
      EXPECT_EQ(d.sin, c.sin) << c.degrees;
    }
  }
  for (int a = 0; a < 360; ++a) {
    const long double t = a * std::acos(-1.0L) / 180;
    ASSERT_NEAR(direction(a).cos, std::cos(t), 1e-15) << a;
    ASSERT_NEAR(direction(a).sin, std::sin(t), 1e-15) << a;
  }
  EXPECT_EQ(direction(-32768).cos, direction(352).cos);
  EXPECT_EQ(direction(-32768).sin, direction(352).sin);
}

// Mirrored angles have cosines and sines of exactly the same size, so that
// mirrored moves and figures round alike.
TEST(Arith, MirroredDirectionsAreTheSameNumbers) {
  for (int a = 0; a < 360; ++a) {
    const Direction d = direction(a);
    const Direction across_y = direction(180 - a), across_x = direction(-a), complement = direction(90 - a);
    ASSERT_EQ(across_y.cos, -d.cos) << a;
    ASSERT_EQ(across_y.sin, d.sin) << a;
    ASSERT_EQ(across_x.cos, d.cos) << a;
    ASSERT_EQ(across_x.sin, -d.sin) << a;
    ASSERT_EQ(complement.cos, d.sin) << a;
    ASSERT_EQ(complement.sin, d.cos) << a;
  }
}

// The eight half headings of the moves, as the period library rounded them:
// one component of n steps is n / 2, and an odd n rounds toward zero at four
// headings and away from zero at the other four, whatever the n. The other
// component is the exact product, rounded.
TEST(Arith, HalfHeadingsOfTheMovesRoundAsThePeriodLibraryDid) {
  struct Row {
    int heading;
    bool x_is_half;  // else the y step is the half one
    int sign;        // sign of the half component
    bool odd_away;   // an odd n rounds away from zero (else toward it)
    int one_x, one_y;  // where forwrd(1) goes on the screen
  };
  const Row rows[] = {
      {30, true, +1, false, 0, -1},  {60, false, +1, true, 1, -1},  {120, false, -1, false, 1, 0},
      {150, true, +1, true, 1, 1},   {210, true, -1, false, 0, 1},  {240, false, -1, true, -1, 1},
      {300, false, +1, false, -1, 0}, {330, true, -1, true, -1, -1},
  };
  for (const Row& row : rows) {
    const Step one = step(1, static_cast<std::int16_t>(row.heading));
    EXPECT_EQ(one.dx, row.one_x) << "heading " << row.heading;
    EXPECT_EQ(-one.dy, row.one_y) << "heading " << row.heading;
    const long double a = (450.0L - row.heading) * std::acos(-1.0L) / 180;
    for (int n = -32768; n <= 32767; ++n) {
      const Step s = step(static_cast<std::int16_t>(n), static_cast<std::int16_t>(row.heading));
      const long magnitude = std::abs(n);
      const long half = magnitude % 2 == 0 ? magnitude / 2 : row.odd_away ? (magnitude + 1) / 2 : (magnitude - 1) / 2;
      const long expected_half = (n < 0 ? -1 : 1) * row.sign * half;
      const long other = std::lround(n * (row.x_is_half ? std::sin(a) : std::cos(a)));
      ASSERT_EQ(row.x_is_half ? s.dx : s.dy, expected_half) << "heading " << row.heading << " n " << n;
      ASSERT_EQ(row.x_is_half ? s.dy : s.dx, other) << "heading " << row.heading << " n " << n;
    }
  }
}

// A few moves at the half headings written out: the table's odd and even n.
TEST(Arith, MovesAtHalfHeadings) {
  struct Case {
    int heading, n, dx, dy;  // dy: the y change on the screen
  };
  for (const Case& c : {Case{30, 1, 0, -1}, Case{30, 3, 1, -3}, Case{30, 7, 3, -6}, Case{30, 399, 199, -346},
                        Case{30, 2001, 1000, -1733}, Case{30, 2, 1, -2}, Case{30, -3, -1, 3},
                        Case{60, 3, 3, -2}, Case{60, 399, 346, -200}, Case{60, -7, -6, 4},
                        Case{120, 7, 6, 3}, Case{150, 3, 2, 3}, Case{150, 2001, 1001, 1733},
                        Case{210, 399, -199, 346}, Case{210, -1, 0, -1}, Case{240, 7, -6, 4},
                        Case{300, 7, -6, -3}, Case{300, -399, 346, 199}, Case{330, 3, -2, -3},
                        Case{330, 400, -200, -346}, Case{330, -2001, 1001, 1733}}) {
    const Step s = step(static_cast<std::int16_t>(c.n), static_cast<std::int16_t>(c.heading));
    EXPECT_EQ(s.dx, c.dx) << "heading " << c.heading << " n " << c.n;
    EXPECT_EQ(-s.dy, c.dy) << "heading " << c.heading << " n " << c.n;
  }
}

// Away from the half headings a move and its mirror image across the vertical
// or the horizontal round alike.
TEST(Arith, OtherHeadingsMoveAsMirrorImages) {
  for (int h = 0; h < 360; ++h) {
    if (h % 30 == 0 && h % 90 != 0) continue;
    for (int n : {1, 3, 5, 7, 99, 399, 2001, -3}) {
      const Step s = step(static_cast<std::int16_t>(n), static_cast<std::int16_t>(h));
      const Step across = step(static_cast<std::int16_t>(n), static_cast<std::int16_t>(360 - h));
      const Step down = step(static_cast<std::int16_t>(n), static_cast<std::int16_t>(180 - h));
      ASSERT_EQ(across.dx, -s.dx) << "heading " << h << " n " << n;
      ASSERT_EQ(across.dy, s.dy) << "heading " << h << " n " << n;
      ASSERT_EQ(down.dx, s.dx) << "heading " << h << " n " << n;
      ASSERT_EQ(down.dy, -s.dy) << "heading " << h << " n " << n;
    }
  }
}

TEST(Arith, WorkedMoves) {
  struct Case {
    int heading, n, dx, dy;
  };
  for (const Case& c : {Case{0, 50, 0, 50}, Case{90, 50, 50, 0}, Case{180, 50, 0, -50},
                        Case{270, 50, -50, 0}, Case{45, 100, 71, 71}, Case{30, 10, 5, 9},
                        Case{30, 3, 1, 3}, Case{10, 1, 0, 1}, Case{-330, 10, 5, 9},
                        Case{390, 3, 1, 3}}) {
    const Step s = step(static_cast<std::int16_t>(c.n), static_cast<std::int16_t>(c.heading));
    EXPECT_EQ(s.dx, c.dx) << "heading " << c.heading << " n " << c.n;
    EXPECT_EQ(s.dy, c.dy) << "heading " << c.heading << " n " << c.n;
  }
}

TEST(Arith, BackIsForwardOfMinusN) {
  for (int h = 0; h < 360; h += 5) {
    for (int n : {1, 3, 7, 100, 399, 2001, 32767}) {
      const Step f = step(static_cast<std::int16_t>(n), static_cast<std::int16_t>(h));
      const Step b = step(static_cast<std::int16_t>(-n), static_cast<std::int16_t>(h));
      EXPECT_EQ(f.dx, -b.dx);
      EXPECT_EQ(f.dy, -b.dy);
    }
  }
}

TEST(Arith, ExtremeStepsStayInRange) {
  for (int h : {0, 30, 45, 90, 330}) {
    const Step s = step(-32768, static_cast<std::int16_t>(h));
    EXPECT_LE(std::abs(s.dx), 32768);
    EXPECT_LE(std::abs(s.dy), 32768);
  }
  EXPECT_EQ(step(-32768, 0).dy, -32768);
}

TEST(Arith, SpriteIndexForEveryHeading) {
  for (int h = 0; h < 360; ++h) {
    int expected = (h + 7) / 15;  // 0..7 -> 0, 8..22 -> 1, ...
    if (h >= 353) expected = 0;
    ASSERT_EQ(sprite_index(static_cast<std::int16_t>(h)), expected) << h;
  }
  EXPECT_EQ(sprite_index(352), 23);
  EXPECT_EQ(sprite_index(353), 0);
}

TEST(Arith, SpriteIndexReducesHeadingsOutsideTheRange) {
  EXPECT_EQ(sprite_index(-15), 23);
  EXPECT_EQ(sprite_index(-1), 0);
  EXPECT_EQ(sprite_index(375), 1);
  EXPECT_EQ(sprite_index(-32768), 23);  // -32768 reduces to 352
  EXPECT_EQ(sprite_index(32767), 0);    // 32767 reduces to 7
}

TEST(Arith, TenthsOfTheVgaScreen) {
  const int x[] = {64, 128, 192, 256, 320, 383, 447, 511, 575, 639};
  const int y[] = {48, 96, 144, 192, 240, 287, 335, 383, 431, 479};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(tenth(639, i), x[i - 1]);
    EXPECT_EQ(tenth(479, i), y[i - 1]);
  }
}

TEST(Arith, TenthsUseA16BitProduct) {
  EXPECT_EQ(tenth(4000, 10), -2554);  // 40000 wraps to -25536
  EXPECT_EQ(tenth(-191, 5), -96);     // -95.5 rounds away from zero
}

TEST(Arith, HalvesAndWrap) {
  EXPECT_EQ(half(639), 320);
  EXPECT_EQ(half(637), 319);
  EXPECT_EQ(half(460), 230);
  EXPECT_EQ(half(-3), -2);
  EXPECT_EQ(wrap16(32768), -32768);
  EXPECT_EQ(wrap16(32760 + 100), -32676);
  EXPECT_EQ(wrap16(-32768 - 1), 32767);
  EXPECT_EQ(wrap16(65536 + 5), 5);
}
