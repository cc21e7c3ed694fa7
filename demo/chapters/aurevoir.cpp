// aurevoir.cpp - the farewell: a red panel with "Au revoir..." in the Gothic
// font, then, until a key is pressed, rounds of a small firework with sound: a
// filled star near the bottom, a long thin arc rising from it with a dot on top,
// a falling whistle, and one of three bursts (rings, rosettes of arcs, a sheaf
// of rays) where the dot was. Every figure is erased before the next round, and
// the key is tested only at the end of a round and left unread.
#include <array>
#include <cstddef>
#include <cstdint>

#include "demo/chapters/chapters.h"
#include "demo/demo.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "turtle/tortel.h"

namespace demo {

namespace {

using namespace tortel;

// The turtle's position and heading, to come back to after a figure.
struct Place {
  std::int16_t x, y, h;
};
Place here() { return {xcor, ycor, heading}; }
void jump_back(Place place) {
  penup();
  spxyh(place.x, place.y, place.h);
  pendown();
}

// A beep that gets lower and shorter as n grows: 49 Hz for 10 ms at n = 1,
// 30 Hz for no time at all at n = 20.
void bip(int n) {
  crt::sound(static_cast<unsigned>(50 - n));
  crt::delay(static_cast<unsigned>(round_int((20 - n) / 2.0)));
  crt::nosound();
}

// The colour of ring i where the ring number picks the colour. The table has
// 15 colours and there are up to 20 rings: rings 16 to 20 start the table again,
// so the bands keep cycling instead of ending in a wide white one.
std::uint8_t ring_colour(int i) { return coul[(i - 1) % 15 + 1]; }

// Concentric rings of radius 4, 8, ... about a centre 4 to the turtle's right,
// each with its beep, then erased from the inside out.
void anneaux() {
  const Place start = here();
  const int n = crt::random(6) + 15;
  const int mode = crt::random(3) + 1;
  const std::uint8_t colour = coul[crt::random(15) + 1];
  // Each ring's centre is its radius to the turtle's right; stepping 4 to the
  // left as the radius grows by 4 keeps the centre in place.
  const auto step_left = [] {
    penup();
    tl(90);
    fd(4);
    tr(90);
    pendown();
  };
  for (int i = 1; i <= n; ++i) {
    bip(i);
    circler(static_cast<std::int16_t>(4 * i), mode == 1 ? ring_colour(i) : colour);
    step_left();
  }
  jump_back(start);
  for (int i = 1; i <= n; ++i) {
    crt::delay(25);
    circler(static_cast<std::int16_t>(4 * i), static_cast<std::int16_t>(graph::getbkcolor()));
    step_left();
  }
}

// Rings of s arcs of radius 2, 4, ...: arcs of 720/s degrees turning right,
// each followed by a left turn of 360/s, close into an s-lobed rosette.
void rosace() {
  const Place start = here();
  const int n = crt::random(6) + 15;
  const int lobes = crt::random(4) + 3;
  const int mode = crt::random(4) + 1;
  const std::uint8_t colour = coul[crt::random(15) + 1];
  const auto arc = static_cast<std::int16_t>(round_int(360.0 / lobes * 2));
  const auto turn = static_cast<std::int16_t>(round_int(360.0 / lobes));
  const auto step_left = [] {
    penup();
    tl(90);
    fd(1);
    tr(90);
    pendown();
  };
  for (int i = 1; i <= n; ++i) {
    bip(i);
    for (int j = 1; j <= lobes; ++j) {
      const std::uint8_t lobe_colour = mode == 1 ? coul[j] : mode == 3 ? ring_colour(i) : colour;
      arcr(arc, static_cast<std::int16_t>(2 * i), lobe_colour);
      tl(turn);
    }
    step_left();
  }
  jump_back(start);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= lobes; ++j) {
      crt::delay(20);
      arcr(arc, static_cast<std::int16_t>(2 * i), static_cast<std::int16_t>(graph::getbkcolor()));
      tl(turn);
    }
    step_left();
  }
}

// A sheaf of 100 rays (pen down) or their end dots only (pen up), each with a
// crackle, then erased ray by ray.
void gerbe() {
  constexpr int rays = 100;
  const int longest = crt::random(50) + 70;
  if (crt::random(2) == 0) {
    penup();
  } else {
    pendown();
  }
  std::array<std::int16_t, rays> angle{}, length{};
  for (int k = 0; k < rays; ++k) {
    angle[k] = static_cast<std::int16_t>(crt::random(360) + 1);
    length[k] = static_cast<std::int16_t>(crt::random(longest));
  }
  // Out along ray k and back to the centre; with the pen down the way back
  // draws over the way out.
  const auto along_ray = [&](int k, std::uint8_t colour, unsigned wait_ms) {
    const Place centre = here();
    tr(angle[k]);
    fd(length[k]);
    crt::delay(wait_ms);
    graph::putpixel(xcor, ycor, colour);
    spxyh(centre.x, centre.y, centre.h);
  };
  for (int k = 0; k < rays; ++k) {
    crt::sound(static_cast<unsigned>(crt::random(30) + 20));
    crt::delay(static_cast<unsigned>(crt::random(10)));
    crt::nosound();
    const std::uint8_t colour = coul[crt::random(15) + 1];
    graph::setcolor(colour);
    along_ray(k, colour, 0);  // drawn without a wait
  }
  const auto background = static_cast<std::uint8_t>(graph::getbkcolor());
  graph::setcolor(background);
  if (pen) crt::delay(300);
  for (int k = 0; k < rays; ++k) along_ray(k, background, pen ? 10 : 35);
}

// The red panel with its yellow frame and its two lines.
void farewell_panel() {
  toff();
  shadowwin(xi[2], round_int(yi[1] * 0.3 + yi[8]), xi[8], round_int(yi[1] * 1.3 + yi[8]), coul[4], coul[1], true);
  graph::setcolor(coul[14]);
  graph::rectangle(1, 1, xi[6] - 1, yi[1] - 1);
  graph::setcolor(coul[9]);
  graph::settextstyle(graph::GOTHIC_FONT, graph::HORIZ_DIR, 4);
  graph::outtextxy(round_int(xi[1] * 1.7), round_int(yi[1] * 0.01), "Au revoir...");
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  graph::outtextxy(round_int(xi[1] * 0.2), round_int(yi[1] * 0.7), "Pressez une touche pour terminer ...");
  ton();
}

// The five-lobed star at (x, the eighth tenth of the height): five arcs of 147
// degrees with left turns of 72 leave the heading 15 degrees off, so the caller
// sets the heading again before it goes on.
void star(int x, std::uint8_t colour) {
  penup();
  spxyh(static_cast<std::int16_t>(x), yi[8], 315);
  pendown();
  graph::setcolor(colour);
  for (int lobe = 0; lobe < 5; ++lobe) {
    arcr(147, 5, colour);
    tl(72);
  }
}

// From the star's last point into its middle, heading up, and fill there.
void fill_star(std::uint8_t colour, std::uint8_t border) {
  penup();
  tr(90);
  fd(10);
  spxyh(xcor, ycor, 0);
  paint(colour, border, graph::SOLID_FILL);
}

// The rising arc from the fill point: A degrees of radius R, turning right or left.
struct RisingArc {
  int radius, angle;
  bool to_the_left;
  void trace(std::uint8_t colour) const {
    const auto r = static_cast<std::int16_t>(radius), a = static_cast<std::int16_t>(angle);
    if (to_the_left) {
      arcl(a, r, colour);
    } else {
      arcr(a, r, colour);
    }
  }
};

// Falls from 250 Hz to 5 Hz in 5 Hz steps, each note 1 ms longer: 1225 ms.
void whistle() {
  for (int j = 50; j >= 1; --j) {
    crt::sound(static_cast<unsigned>(5 * j));
    crt::delay(static_cast<unsigned>(50 - j));
    crt::nosound();
  }
}

using Burst = void (*)();
constexpr std::array<Burst, 3> bursts{anneaux, rosace, gerbe};

void firework_round() {
  crt::delay(static_cast<unsigned>(crt::random(300) + 800));
  const int x = xi[3] + crt::random(xi[4]);
  RisingArc rising{};
  rising.radius = xi[10] + crt::random(round_int(xi[1] * 0.4));
  rising.angle = crt::random(round_int(yi[1] * 0.2)) + 20;
  rising.to_the_left = crt::random(2) == 1;

  star(x, coul[4]);
  fill_star(coul[14], coul[4]);
  rising.trace(coul[15]);
  tl(90);
  circler(2, coul[14]);  // the dot on top of the arc

  const auto background = static_cast<std::uint8_t>(graph::getbkcolor());
  star(x, background);
  fill_star(background, background);
  rising.trace(background);
  whistle();
  tl(90);
  circler(2, background);
  bursts[static_cast<std::size_t>(crt::random(3))]();
}

}  // namespace

void aurevoir() {
  windturtle(0, 0, static_cast<std::int16_t>(graph::getmaxx()), static_cast<std::int16_t>(graph::getmaxy()), true);
  clearscr();
  ht();
  pu();
  tortel::pause = 0;
  farewell_panel();
  crt::randomize();
  do {
    firework_round();
  } while (!crt::keypressed());
}

}  // namespace demo
