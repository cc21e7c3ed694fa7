// tortel.h - Tortel, a turtle-graphics library: one turtle with a whole-pixel
// position, a compass heading, a pen and a triangle image, that moves, turns and
// draws regular polygons, arcs, circles and ellipses in a rectangular turtle
// window, flood-fills around itself and shows its state on inspection panels.
//
// A program calls host::init (platform/host.h), then tortel::startup(), then opens
// graphics itself (graph::initgraph) before it uses any turtle command.
//
// The state is a set of public variables that programs read and may write. One
// note on names: POSIX declares a function ::pause in <unistd.h>, so a program
// should write tortel::pause (not a bare `pause` under `using namespace tortel`).
//
// Conventions: positions in pixels relative to the turtle window's top-left
// corner, y downwards; headings in whole degrees, 0 up, clockwise; every real
// result is rounded to a whole number with halves away from zero; a position that
// leaves the 16-bit range wraps around.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>

namespace tortel {

// Ten values indexed 1 to 10: element 1 is the first tenth. An index outside
// 1..10 throws std::out_of_range.
class Tenths {
 public:
  std::int16_t& operator[](int i) { return values_[index(i)]; }
  std::int16_t operator[](int i) const { return values_[index(i)]; }

 private:
  static std::size_t index(int i) {
    if (i < 1 || i > 10) throw std::out_of_range("tortel: tenth index outside 1..10");
    return static_cast<std::size_t>(i - 1);
  }
  std::array<std::int16_t, 10> values_{};
};

// ---- State -------------------------------------------------------------------

extern std::int16_t xcor;     // x in pixels from the turtle window's left edge
extern std::int16_t ycor;     // y in pixels from the window's top edge, downwards
extern std::int16_t heading;  // whole degrees, 0 up, 90 right; kept in 0..359
extern std::uint16_t pause;   // milliseconds waited after every move and turn
extern bool pen;              // true: pen down, moves draw lines
extern bool turtle;           // true: the turtle image is on the screen

// The turtle window in screen pixels, corners included, and its clipping flag.
extern std::int16_t xwintur1, ywintur1, xwintur2, ywintur2;
extern bool fencetur;

// Construction lines of arcr/arcl: centre to end, centre to start, chord.
extern bool escend, escstart, esccoord;

// Tenths of the turtle window (follow windturtle) and of the whole screen
// (measured once at start-up).
extern Tenths xi, yi, xscr, yscr;

// ---- Start-up and keyboard ------------------------------------------------------

// Registers the built-in drivers and fonts, opens graphics to draw the turtle
// images and measure the screen, sets every variable to its start value, empties
// the keyboard buffer and closes graphics. Runs once; later calls do nothing.
void startup();

// Discards every waiting keystroke: the next key read waits for a new one.
void flushkey();

// ---- Image and visibility ---------------------------------------------------------

void showturtle();
void st();
void hideturtle();
void ht();
// Takes the image off the screen, remembering whether it was shown.
void turtleoff();
void toff();
// Selects the turtle window as viewport again and shows the image if it was shown.
void turtleon();
void ton();

// ---- Motion, heading and pen ---------------------------------------------------------

void forwrd(std::int16_t n);
void fd(std::int16_t n);
void back(std::int16_t n);
void bk(std::int16_t n);
void turnright(std::int16_t n);
void tr(std::int16_t n);
void turnleft(std::int16_t n);
void tl(std::int16_t n);
void penup();
void pu();
void pendown();
void pd();
// Jumps to (x, y) with heading h; draws the line there when the pen is down.
void setposxyh(std::int16_t x, std::int16_t y, std::int16_t h);
void spxyh(std::int16_t x, std::int16_t y, std::int16_t h);
// Jumps to the centre of the turtle window with heading 0.
void origin();
void org();
// Flood-fills around the turtle position up to pixels of colour border, with a
// fill pattern number 0..12; hides the turtle.
void paint(std::uint8_t color, std::uint8_t border, std::uint8_t pattern);

// ---- Turtle window and boxes ---------------------------------------------------------

// New turtle window (screen pixels) with its clipping flag; hides the turtle and
// puts it at the window's centre, heading 0, pen down.
void windturtle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool fence);
// Clears the turtle window to the background colour.
void clearscr();
// A solid box with a solid shadow; leaves the viewport on the box.
void shadowwin(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               std::uint8_t color, std::uint8_t shadowcolor, bool clip);
// A solid box; leaves the viewport on the box.
void fillwin(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
             std::uint8_t color, bool clip);

// ---- Regular polygons --------------------------------------------------------------

// Walks a polygon of nb_side sides of side steps, on the turtle's right / left.
void polyright(std::int16_t nb_side, std::int16_t side, std::int16_t color);
void pr(std::int16_t nb_side, std::int16_t side, std::int16_t color);
void polyleft(std::int16_t nb_side, std::int16_t side, std::int16_t color);
void pl(std::int16_t nb_side, std::int16_t side, std::int16_t color);

// ---- Arcs and circles --------------------------------------------------------------

// Chooses the construction lines that arcr/arcl add.
void endstartcoords(bool end, bool start, bool coord);
void escs(bool end, bool start, bool coord);
// Moves the turtle along an arc of arc degrees turning right / left.
void arcr(std::int16_t arc, std::int16_t radius, std::int16_t color);
void arcl(std::int16_t arc, std::int16_t radius, std::int16_t color);
// The circle through the turtle, tangent to its heading, on its right / left.
void circler(std::int16_t ray, std::int16_t color);
void circlel(std::int16_t ray, std::int16_t color);

// ---- Ellipses (axis-parallel, through the turtle; the turtle does not move) -----------

// Turtle at the lowest point, arc to the left / right.
void ellipsehl(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color);
void ellipsehr(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color);
// Turtle at the highest point, arc to the left / right.
void ellipsedl(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color);
void ellipsedr(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color);
// Turtle at the leftmost point (ellipse on its right) / rightmost point.
void ellipser(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color);
void ellipsel(std::int16_t arc, std::int16_t xradius, std::int16_t yradius, std::int16_t color);

// ---- Inspection panels (top-left of the screen; wait for one key) ---------------------

void infotur();
void infowt();
void infoxyi();

}  // namespace tortel
