// graph.h - the graphics service: a 640 x 480, 16-colour screen with viewports,
// rasterizers for lines, rectangles, bars, circles, arcs, ellipses, polygons and
// flood fill, an 8 x 8 bitmap font and four stroked fonts, and get/put image.
//
// State lives in a graph::Context (framebuffer, viewport, colours, fill and text
// style, current position, last arc, error code). The free functions below work
// on the current context, so programs read like ordinary graphics code and tests
// can make a fresh context current with graph::UseContext.
//
// Knows nothing of windows or audio: the platform's services watch drawing and
// show the screen through platform/graph/screen.h, which programs do not need.
//
// Rules of the service, by topic
// - Screen: 640 x 480 (driver VGA, mode VGAHI), 16 colours, one byte per pixel, the
//   standard 16-colour VGA palette (VGA_PALETTE), which is fixed.
// - Opening: initgraph with driver DETECT opens the adapter that detection finds
//   (VGA unless the host options say otherwise): VGA in mode VGAHI, 640 x 480;
//   CGA, EGA, Hercules, AT&T and PC 3270 are reported with their driver number and
//   best mode and open a 16-colour surface of that mode's size. With no adapter,
//   driver := GR_NOT_DETECTED, graphresult() is GR_NOT_DETECTED and graphics stay
//   closed. An explicit driver opens that driver's mode if it has it
//   (GR_INVALID_DRIVER / GR_INVALID_MODE otherwise; with no adapter it fails as
//   detection does). Opening resets every setting: whole-screen viewport with
//   clipping on, colour 15, background 0, solid fill in 15, default text style,
//   position (0, 0); calling it while open starts afresh. getmaxx/getmaxy describe
//   the open screen, else the last one, else 640 x 480.
// - Closing: closegraph() returns to text mode: the screen is gone, captured images
//   stay valid, a later initgraph opens a fresh screen. While graphics are closed,
//   drawing calls draw nothing and set GR_NO_INIT_GRAPH.
// - Registration and errors: the five drivers and four stroked fonts are built into
//   the program; registerbgidriver/registerbgifont check the item and return its
//   number (>= 0) or a negative error code. graphresult() returns and clears the
//   last error; grapherrormsg() gives an English text for each code.
// - Viewport and position: setviewport(x1, y1, x2, y2, clip) in screen pixels;
//   drawing is relative to (x1, y1); with clip on it is cut at the viewport, with
//   clip off only at the screen. Corners outside the screen or reversed: refused
//   with GR_ERROR, the previous viewport kept. clearviewport fills the viewport with
//   the background colour. setviewport, clearviewport and cleardevice move the
//   current position to (0, 0); line() leaves it alone; lineto/linerel move it to
//   the end point. Relative moves saturate at the int range.
// - Colours and fills: colour numbers outside 0..15 (setcolor, setbkcolor,
//   setfillstyle, setfillpattern, putpixel, floodfill's border) are refused with
//   GR_ERROR and change nothing. setbkcolor changes no pixel already drawn.
//   setfillstyle accepts patterns 0..12; USER_FILL uses setfillpattern's bitmap.
//   Fill patterns are 8 x 8 bitmaps aligned to screen coordinates; bars, polygon
//   interiors and flood fills paint their 1 bits in the fill colour and their 0
//   bits in the background colour.
// - Pixels: getpixel is relative to the viewport origin and never clipped by the
//   viewport; outside the screen it returns 0. putpixel clips like all drawing.
// - Lines and boxes: line draws both ends, Bresenham; clipping keeps exactly the
//   pixels of the unclipped line that fall inside. line(a, b) and line(b, a) set
//   the same pixels: the line is walked from the end with the smaller coordinate
//   along its longer axis, and a point exactly halfway between two pixels takes the
//   one further along the walk. rectangle and bar accept their corners in any order.
// - Conics: circle is the midpoint circle; r = 0 is one pixel; r < 0 draws nothing.
//   arc(x, y, start, end, r) runs counter-clockwise from start to end, degrees taken
//   modulo 360 (negative ones too); end - start >= 360 is the whole circle; equal
//   angles give the single point at that angle. The pixels are those of circle()
//   between the two angles, both end points always included. getarccoords() then
//   gives the centre and the points (x + R(r cos a), y - R(r sin a)) for the start
//   and end angles, R rounding halves away from zero, sine and cosine exact where
//   they are 0, 1/2 or 1 (multiples of 30 and 90 degrees), and equal for angles
//   that mirror each other. ellipse(x, y, start, end, rx, ry) is the same with two
//   semi-axes (parametric angle), no aspect correction; the four extreme points are
//   always drawn.
// - Polygons and flood fill: drawpoly draws an open polyline (one point: that
//   pixel); fillpoly closes the polygon, fills its interior with the fill style
//   (even-odd rule at pixel centres) and outlines it in the current colour.
//   floodfill(x, y, border) paints, with the fill pattern, the 4-connected region of
//   pixels not of the border colour that holds (x, y), bounded by the viewport when
//   clipping is on, by the screen otherwise; a seed on the border colour fills
//   nothing.
// - Images: a block of imagesize() bytes holds a 4-byte header (width - 1 and
//   height - 1, 16-bit little-endian) and the pixels row by row. getimage reads a
//   rectangle relative to the viewport (pixels outside the screen read 0); putimage
//   combines a block with the screen (COPY, XOR, OR, AND, NOT) using the low four
//   bits of each block pixel, cut pixel by pixel at the viewport when clipping is on
//   and at the screen always. Blocks too small or malformed are refused with
//   GR_ERROR; so is a rectangle wider or taller than the screen (imagesize returns
//   0), so no huge block is ever asked for.
// - Text: outtextxy puts the top-left corner of the text at (x, y), transparent
//   background, current colour; textwidth/textheight agree with what is drawn.
//   Strings are code page 437 bytes (see cp437.h). Default font: 8 x 8 glyphs, size
//   n draws each pixel as n x n. Stroked fonts: size 4 is the natural size.
// - Bad input never crashes or touches memory outside the framebuffer: unknown
//   fonts, patterns or put modes set an error code and draw nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace graph {

inline constexpr int SCREEN_WIDTH = 640;
inline constexpr int SCREEN_HEIGHT = 480;

// Drivers, as detection reports them.
enum : int {
  DETECT = 0,
  CGA = 1,
  MCGA = 2,
  EGA = 3,
  EGA64 = 4,
  EGAMONO = 5,
  IBM8514 = 6,
  HERCMONO = 7,
  ATT400 = 8,
  VGA = 9,
  PC3270 = 10,
};

// The best mode of each adapter that detection reports.
enum : int {
  VGALO = 0,
  VGAMED = 1,
  VGAHI = 2,     // 640 x 480
  CGAHI = 4,     // 640 x 200
  EGAHI = 1,     // 640 x 350
  HERCMONOHI = 0,  // 720 x 348
  ATT400HI = 5,  // 640 x 400
  PC3270HI = 0,  // 720 x 350
};

// Error codes (graphresult).
enum : int {
  GR_OK = 0,
  GR_NO_INIT_GRAPH = -1,
  GR_NOT_DETECTED = -2,
  GR_FILE_NOT_FOUND = -3,
  GR_INVALID_DRIVER = -4,
  GR_NO_LOAD_MEM = -5,
  GR_NO_SCAN_MEM = -6,
  GR_NO_FLOOD_MEM = -7,
  GR_FONT_NOT_FOUND = -8,
  GR_NO_FONT_MEM = -9,
  GR_INVALID_MODE = -10,
  GR_ERROR = -11,
  GR_IO_ERROR = -12,
  GR_INVALID_FONT = -13,
  GR_INVALID_FONT_NUM = -14,
};

enum : int {
  BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
  DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE,
};

// Fill patterns.
enum : int {
  EMPTY_FILL = 0,
  SOLID_FILL = 1,
  LINE_FILL = 2,
  LTSLASH_FILL = 3,
  SLASH_FILL = 4,
  BKSLASH_FILL = 5,
  LTBKSLASH_FILL = 6,
  HATCH_FILL = 7,
  XHATCH_FILL = 8,
  INTERLEAVE_FILL = 9,
  WIDE_DOT_FILL = 10,
  CLOSE_DOT_FILL = 11,
  USER_FILL = 12,  // the pattern given to setfillpattern
};

// putimage modes.
enum : int { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3, NOT_PUT = 4 };

// Fonts and text directions.
enum : int { DEFAULT_FONT = 0, TRIPLEX_FONT = 1, SMALL_FONT = 2, SANS_SERIF_FONT = 3, GOTHIC_FONT = 4 };
enum : int { HORIZ_DIR = 0, VERT_DIR = 1 };

struct Rgb {
  std::uint8_t r, g, b;
};
extern const std::array<Rgb, 16> VGA_PALETTE;

struct Point {
  int x, y;
};

struct ViewPort {
  int left, top, right, bottom;
  bool clip;
};

struct ArcCoords {
  int x, y;            // centre
  int xstart, ystart;  // point at the start angle
  int xend, yend;      // point at the end angle
};

struct FillSettings {
  int pattern, color;
};

struct TextSettings {
  int font, direction, size;
};

struct State;  // the context's state; defined inside the service

// A graphics context: framebuffer, palette, viewport, colours, styles, position,
// last arc and error code.
class Context {
 public:
  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

// The context the free functions work on (a default one exists from the start).
Context& current();
void make_current(Context& context);

// Makes a context current for its own lifetime, then restores the previous one.
class UseContext {
 public:
  explicit UseContext(Context& context);
  ~UseContext();
  UseContext(const UseContext&) = delete;
  UseContext& operator=(const UseContext&) = delete;

 private:
  Context* previous_;
};

// Built-in drivers and fonts that registration checks.
enum class BuiltinDriver { cga, egavga, herc, att, pc3270 };
enum class BuiltinFont { gothic, sans_serif, small, triplex };
int registerbgidriver(BuiltinDriver driver);
int registerbgifont(BuiltinFont font);

// Opening and closing.
void initgraph(int& driver, int& mode, std::string_view driver_path);
void closegraph();
// True while graphics are open: after an initgraph that opened a screen, until closegraph.
bool graphopen();
int graphresult();
std::string grapherrormsg(int error_code);
int getgraphmode();
int getmaxx();
int getmaxy();
int getmaxcolor();

// Viewport.
void setviewport(int x1, int y1, int x2, int y2, bool clip);
ViewPort getviewsettings();
void clearviewport();
void cleardevice();

// Colours and styles.
void setcolor(int color);
int getcolor();
void setbkcolor(int color);
int getbkcolor();
void setfillstyle(int pattern, int color);
void setfillpattern(const std::array<std::uint8_t, 8>& pattern, int color);
FillSettings getfillsettings();
void settextstyle(int font, int direction, int size);
TextSettings gettextsettings();

// Pixels, position, lines and boxes.
void putpixel(int x, int y, int color);
int getpixel(int x, int y);
void moveto(int x, int y);
void moverel(int dx, int dy);
int getx();
int gety();
void line(int x1, int y1, int x2, int y2);
void lineto(int x, int y);
void linerel(int dx, int dy);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);

// Conics.
void circle(int x, int y, int radius);
void arc(int x, int y, int start_angle, int end_angle, int radius);
void ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);
ArcCoords getarccoords();

// Polygons and flood fill.
void drawpoly(std::span<const Point> points);
void fillpoly(std::span<const Point> points);
void floodfill(int x, int y, int border);

// Images.
unsigned imagesize(int left, int top, int right, int bottom);
void getimage(int left, int top, int right, int bottom, std::span<std::uint8_t> block);
void putimage(int left, int top, std::span<const std::uint8_t> block, int op);

// Text (code page 437 bytes).
void outtextxy(int x, int y, std::string_view text);
void outtext(std::string_view text);
int textwidth(std::string_view text);
int textheight(std::string_view text);

// Pictures: writes the screen (the last one, once closed) as an SVG file titled
// title, the figures as shapes in drawing order; false, with GR_IO_ERROR, when
// the file cannot be written. Drawing is recorded from the first call on, so a
// context's first picture shows what was there before as whole pixels.
bool writesvg(const std::string& path, std::string_view title);

}  // namespace graph
