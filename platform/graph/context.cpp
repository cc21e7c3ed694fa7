// context.cpp - graphics contexts and the life of a screen: the current context,
// the observer, adapter detection, registration of the built-in drivers and
// fonts, initgraph/closegraph, error codes and their texts, the viewport, and the
// colour and fill settings.
#include <algorithm>

#include "platform/graph/internal.h"
#include "platform/graph/svg_record.h"

namespace graph {

// Each call works on the state of the current graphics context, while the observer is one pointer
// shared by all contexts. initgraph looks up a driver and mode in the tables, replaces the
// framebuffer, resets the settings and announces the mode; the setters then validate their
// arguments before storing them. Failures are left in the state's error field until graphresult
// reads it or a successful initgraph clears it. Closing only lowers the open flag, so the last
// picture, its size and its mode can still be read.
const std::array<Rgb, 16> VGA_PALETTE{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The width is widened before multiplying, so the pixel count is computed in size_t. Every pixel
// starts at colour 0.
Framebuffer::Framebuffer(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {}

// The constructor and destructor are defined here, where State is a complete type, as unique_ptr
// needs to delete it.
Context::Context() : state_(std::make_unique<State>()) {}
Context::~Context() = default;

namespace {

// Built on first use and kept until the program ends, so drawing calls work without any context
// having been made current.
Context& default_context() {
  static Context context;
  return context;
}

// Not owned: a context made current must outlive its use. Null means the default context.
Context* current_context = nullptr;
Observer* observer = nullptr;

// A mode that an adapter can open, and its size.
struct ModeSize {
  int mode, width, height;
};

// Every mode that initgraph accepts for each driver, and the one that detection
// picks (the best).
struct DriverModes {
  // best must be one of the listed mode numbers, because initgraph uses the result of that lookup
  // without a null test.
  int driver, best;
  std::array<ModeSize, 6> modes;
  // Entries of modes beyond count are zero-filled. Searching them would make mode 0 of EGAMONO,
  // which lists only mode 3, match a 0 by 0 screen.
  int count;
};

constexpr std::array<DriverModes, 10> DRIVER_MODES{{
    {CGA, CGAHI, {{{0, 320, 200}, {1, 320, 200}, {2, 320, 200}, {3, 320, 200}, {4, 640, 200}}}, 5},
    {MCGA, 5, {{{0, 320, 200}, {1, 320, 200}, {2, 320, 200}, {3, 320, 200}, {4, 640, 200}, {5, 640, 480}}}, 6},
    {EGA, EGAHI, {{{0, 640, 200}, {1, 640, 350}}}, 2},
    {EGA64, 1, {{{0, 640, 200}, {1, 640, 350}}}, 2},
    {EGAMONO, 3, {{{3, 640, 350}}}, 1},
    {IBM8514, 0, {{{0, 640, 480}, {1, 1024, 768}}}, 2},
    {HERCMONO, HERCMONOHI, {{{0, 720, 348}}}, 1},
    {ATT400, ATT400HI, {{{0, 320, 200}, {1, 320, 200}, {2, 320, 200}, {3, 320, 200}, {4, 640, 200}, {5, 640, 400}}}, 6},
    {VGA, VGAHI, {{{0, 640, 200}, {1, 640, 350}, {2, 640, 480}}}, 3},
    {PC3270, PC3270HI, {{{0, 720, 350}}}, 1},
}};

// A VGA on a monochrome display: the VGA's modes and mode VGA_MONO_MODE, which
// detection picks.
constexpr DriverModes MONOCHROME_VGA_MODES{
    VGA, VGA_MONO_MODE, {{{0, 640, 200}, {1, 640, 350}, {2, 640, 480}, {VGA_MONO_MODE, 640, 480}}}, 4};

// The modes of the driver on the adapter of this context.
const DriverModes* find_driver(const State& s, int driver) {
  if (driver == VGA && s.detected_monochrome) return &MONOCHROME_VGA_MODES;
  for (const auto& d : DRIVER_MODES)
    if (d.driver == driver) return &d;
  return nullptr;
}

// Compares mode numbers, not positions, since a list need not start at 0. Null means the driver
// lacks the mode.
const ModeSize* find_mode(const DriverModes& d, int mode) {
  for (int i = 0; i < d.count; ++i)
    if (d.modes[i].mode == mode) return &d.modes[i];
  return nullptr;
}

// Registration succeeds unless a test named the item through fail_registration.
int register_item(std::string_view name, int number, int failure) {
  // A failure also stays in the error field for graphresult; success leaves an earlier error in
  // place.
  State& s = state();
  if (!s.failing_registration.empty() && s.failing_registration == name) {
    s.error = failure;
    return failure;
  }
  return number;
}

// Needs s.screen to be set already, because the full-screen viewport comes from its size: 640 by
// 480 gives corners (0, 0) and (639, 479). The error field is not touched.
void set_defaults(State& s) {
  const int w = s.screen->width();
  const int h = s.screen->height();
  s.view = {0, 0, w - 1, h - 1, true};
  s.color = WHITE;
  s.bkcolor = BLACK;
  s.fill = {SOLID_FILL, WHITE};
  s.user_pattern.fill(0xFF);
  s.text = {DEFAULT_FONT, HORIZ_DIR, 1};
  s.cp_x = 0;
  s.cp_y = 0;
  s.arc = {};
}

// The size of the open screen, or of the last one, or of VGA before any.
Point screen_size(const State& s) {
  if (s.screen) return {s.screen->width(), s.screen->height()};
  return {SCREEN_WIDTH, SCREEN_HEIGHT};
}

// Fills the rectangle (on the screen) with the background colour and moves the
// current position to the viewport's corner.
void clear_rect(State& s, const Rect& r) {
  fill_rect(*s.screen, r, static_cast<std::uint8_t>(s.bkcolor));
  // Both corners are inclusive, hence the + 1: (0, 0) to (639, 479) is 640 * 480 = 307200 pixels.
  // An empty rectangle counts 0, so report does not touch the screen.
  const long area = r.empty() ? 0 : static_cast<long>(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
  s.cp_x = 0;
  s.cp_y = 0;
  report(s, Work::span, area);
}

// Stores a colour number, or refuses it with GR_ERROR.
void store_color(int color, int& setting) {
  // A refused colour leaves the previous setting in force.
  if (valid_color(color))
    setting = color;
  else
    state().error = GR_ERROR;
}

}  // namespace

Context& current() { return current_context ? *current_context : default_context(); }
void make_current(Context& context) { current_context = &context; }

// Remembers the context in use, resolving null to the default one, and the destructor restores it.
// Nested guards must therefore end in reverse order, and the remembered context must still exist
// then.
UseContext::UseContext(Context& context) : previous_(&current()) { make_current(context); }
UseContext::~UseContext() { make_current(*previous_); }

void set_observer(Observer* new_observer) { observer = new_observer; }

void report(State& s, Work work, long pixels) { report(s, work, pixels, pixels); }

void report(State& s, Work work, long written, long computed) {
  if (!s.open || !s.screen) return;
  // Only written pixels touch the screen, but the observer is told the computed count. A shape
  // clipped away entirely, with 0 written and 500 computed, leaves the screen untouched and still
  // reports 500.
  if (written > 0) s.screen->touch();
  if (observer) observer->drawn(work, computed);
}

bool graphopen() {
  const State& s = state();
  return s.open && s.screen;
}

const Framebuffer* screen() { return graphopen() ? state().screen.get() : nullptr; }

// Still returns the picture after closegraph, and null before the first initgraph. The pointer
// dies when the next successful initgraph replaces the framebuffer.
const Framebuffer* last_screen() { return state().screen.get(); }

// Takes effect at the next initgraph; an open screen keeps its mode. The monochrome flag is kept
// only for VGA.
void set_detected_adapter(int driver, bool monochrome) {
  State& s = state();
  s.detected_adapter = driver;
  s.detected_monochrome = monochrome && driver == VGA;
}

int registerbgidriver(BuiltinDriver driver) {
  switch (driver) {
    case BuiltinDriver::cga: return register_item("CGA", CGA, GR_INVALID_DRIVER);
    case BuiltinDriver::egavga: return register_item("EGA/VGA", VGA, GR_INVALID_DRIVER);
    case BuiltinDriver::herc: return register_item("Herc", HERCMONO, GR_INVALID_DRIVER);
    case BuiltinDriver::att: return register_item("AT&T", ATT400, GR_INVALID_DRIVER);
    case BuiltinDriver::pc3270: return register_item("PC 3270", PC3270, GR_INVALID_DRIVER);
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  state().error = GR_INVALID_DRIVER;
  return GR_INVALID_DRIVER;
}

int registerbgifont(BuiltinFont font) {
  switch (font) {
    case BuiltinFont::gothic: return register_item("Gothic", GOTHIC_FONT, GR_INVALID_FONT);
    case BuiltinFont::sans_serif: return register_item("SansSerif", SANS_SERIF_FONT, GR_INVALID_FONT);
    case BuiltinFont::small: return register_item("Small", SMALL_FONT, GR_INVALID_FONT);
    case BuiltinFont::triplex: return register_item("Triplex", TRIPLEX_FONT, GR_INVALID_FONT);
  }
  state().error = GR_INVALID_FONT;
  return GR_INVALID_FONT;
}

void fail_registration(std::string_view item_name) { state().failing_registration = item_name; }

void initgraph(int& driver, int& mode, std::string_view /*driver_path: drivers are built in*/) {
  State& s = state();
  // An adapter must be detected even when the caller names a driver, but the two are not compared:
  // with a VGA detected, CGA modes open too.
  const DriverModes* adapter = find_driver(s, s.detected_adapter);
  if (!adapter) {
    driver = GR_NOT_DETECTED;
    s.error = GR_NOT_DETECTED;
    return;
  }
  const DriverModes* chosen = adapter;
  const ModeSize* size = nullptr;
  if (driver == DETECT) {
    // Detection ignores the incoming mode. With EGA64 detected, best is 1, so the caller gets
    // driver EGA64, mode 1 and a 640 by 350 screen.
    size = find_mode(*adapter, adapter->best);
  } else {
    chosen = find_driver(s, driver);
    if (!chosen) {
      s.error = GR_INVALID_DRIVER;
      return;
    }
    size = find_mode(*chosen, mode);
    if (!size) {
      s.error = GR_INVALID_MODE;
      return;
    }
  }
  driver = chosen->driver;
  mode = size->mode;
  // Closing waits until all checks have passed, so a refused request leaves the open screen alone.
  // The observer sees the old mode end before the new one begins.
  if (s.open) closegraph();
  s.screen = std::make_unique<Framebuffer>(size->width, size->height);
  s.mode = size->mode;
  s.open = true;
  s.error = GR_OK;
  set_defaults(s);
  if (observer) observer->mode_changed(true);
}

void closegraph() {
  State& s = state();
  if (!s.open) return;
  s.open = false;
  if (observer) observer->mode_changed(false);
}

// Reading clears the error, so a second call in a row returns GR_OK; callers must keep the value
// if they need it twice.
int graphresult() {
  State& s = state();
  const int error = s.error;
  s.error = GR_OK;
  return error;
}

std::string grapherrormsg(int error_code) {
  switch (error_code) {
    case GR_OK: return "No error";
    case GR_NO_INIT_GRAPH: return "Graphics are not open: call initgraph first";
    case GR_NOT_DETECTED: return "No graphics adapter was detected";
    case GR_FILE_NOT_FOUND: return "Driver file not found";
    case GR_INVALID_DRIVER: return "The graphics driver is not valid";
    case GR_NO_LOAD_MEM: return "Not enough memory to load the driver";
    case GR_NO_SCAN_MEM: return "Not enough memory to fill the polygon";
    case GR_NO_FLOOD_MEM: return "Not enough memory for the flood fill";
    case GR_FONT_NOT_FOUND: return "Font file not found";
    case GR_NO_FONT_MEM: return "Not enough memory to load the font";
    case GR_INVALID_MODE: return "The graphics mode is not valid for this driver";
    case GR_ERROR: return "Graphics error: an argument is out of range";
    case GR_IO_ERROR: return "Graphics input/output error";
    case GR_INVALID_FONT: return "The font is not valid";
    case GR_INVALID_FONT_NUM: return "The font number is not valid";
    default: return "Unknown graphics error " + std::to_string(error_code);
  }
}

// With no screen open this sets the error but still returns the stored mode.
int getgraphmode() {
  State& s = state();
  if (!s.open) s.error = GR_NO_INIT_GRAPH;
  return s.mode;
}

int getmaxx() { return screen_size(state()).x - 1; }
int getmaxy() { return screen_size(state()).y - 1; }
int getmaxcolor() { return 15; }

void setviewport(int x1, int y1, int x2, int y2, bool clip) {
  State& s = state();
  const Point size = screen_size(s);
  // Corners are inclusive screen coordinates: on a 640-wide screen x2 may be 639 but not 640, and
  // x1 == x2 gives a viewport one pixel wide. A refusal keeps the old viewport and current
  // position.
  if (x1 < 0 || y1 < 0 || x2 >= size.x || y2 >= size.y || x2 < x1 || y2 < y1) {
    s.error = GR_ERROR;
    return;
  }
  s.view = {x1, y1, x2, y2, clip};
  s.cp_x = 0;
  s.cp_y = 0;
}

ViewPort getviewsettings() { return state().view; }

void clearviewport() {
  State& s = state();
  const svg::Recording recording(s, {svg::Shape::clear, {s.view.left, s.view.top, s.view.right, s.view.bottom}});
  if (!drawable(s)) return;
  // The viewport is cleared whatever its clip flag says.
  const Rect r{s.view.left, s.view.top, std::min(s.view.right, s.screen->width() - 1),
               std::min(s.view.bottom, s.screen->height() - 1)};
  clear_rect(s, r);
}

void cleardevice() {
  State& s = state();
  // The record is built before drawable is checked, when there may be no screen to measure, so it
  // uses INT_MAX as its far corner.
  const svg::Recording recording(s, {svg::Shape::clear, {0, 0, INT_MAX, INT_MAX}});
  if (!drawable(s)) return;
  clear_rect(s, {0, 0, s.screen->width() - 1, s.screen->height() - 1});
}

void setcolor(int color) { store_color(color, state().color); }

int getcolor() { return state().color; }

void setbkcolor(int color) { store_color(color, state().bkcolor); }

int getbkcolor() { return state().bkcolor; }

void setfillstyle(int pattern, int color) {
  State& s = state();
  // Both arguments are checked before either is stored, so a bad colour cannot change the pattern.
  // USER_FILL selects the last pattern given to setfillpattern, or the all-ones default.
  if (pattern < EMPTY_FILL || pattern > USER_FILL || !valid_color(color)) {
    s.error = GR_ERROR;
    return;
  }
  s.fill = {pattern, color};
}

void setfillpattern(const std::array<std::uint8_t, 8>& pattern, int color) {
  State& s = state();
  if (!valid_color(color)) {
    s.error = GR_ERROR;
    return;
  }
  s.user_pattern = pattern;
  s.fill = {USER_FILL, color};
}

FillSettings getfillsettings() { return state().fill; }

}  // namespace graph
