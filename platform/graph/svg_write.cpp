// svg_write.cpp - the SVG picture of the screen, from the calls the recorder
// kept (svg_record.h), in drawing order: lines, boxes, polygons and conics as
// stroked shapes through pixel centres, bars and clears as rectangles, fill
// patterns as 8 x 8 SVG patterns aligned to the screen like the screen's own,
// flood fills as the region they still show, texts of the 8 x 8 font as glyphs
// of pixel cells and stroked texts as strokes, images (the turtle put with
// exclusive-or among them) as the pixels the screen shows there. A figure cut
// by a viewport is cut by a clip path on whole pixels.
//
// Crisp edges throughout: a renderer then paints whole pixels, so every region
// matches the screen exactly and a stroke lies within a pixel of the screen's.
// Should a pixel not show what its call drew (a screen changed behind the
// service's back), the picture ends with that pixel as a cell, so it is never
// wrong.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <numbers>
#include <set>
#include <tuple>

#include "platform/graph/font.h"
#include "platform/graph/svg.h"
#include "platform/graph/svg_record.h"

namespace graph {

namespace {

using svg::Element;
using svg::Shape;

std::string hex(int colour) {
  const Rgb c = VGA_PALETTE[static_cast<std::size_t>(colour & 15)];
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// A coordinate with at most that many decimals, as short as it goes.
std::string decimal(double v, int places) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", places, v);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}
std::string number(double v) { return decimal(v, 2); }
// As finely as a renderer places a point (1/256 pixel).
std::string fine(double v) { return decimal(v, 4); }

// The centre of a pixel.
std::string centre(long long x, long long y) { return std::to_string(x) + ".5 " + std::to_string(y) + ".5"; }

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
  }
  return out;
}

// The pixels of a box for which keep(x, y) holds, as path data: the runs of
// each row, a run that repeats on the rows below merged into one rectangle.
template <class Keep>
std::string region_path(const Rect& box, Keep keep) {
  std::string d;
  const auto emit = [&](std::pair<int, int> run, int top, int bottom) {
    const std::string w = std::to_string(run.second - run.first + 1);
    d += "M" + std::to_string(run.first) + " " + std::to_string(top) + "h" + w + "v" + std::to_string(bottom - top + 1) +
         "h-" + w + "z";
  };
  std::map<std::pair<int, int>, int> open;  // a run of the row above -> its first row
  std::vector<std::pair<int, int>> runs;
  for (int y = box.y1; y <= box.y2 + 1; ++y) {
    runs.clear();
    for (int x = box.x1; y <= box.y2 && x <= box.x2; ++x) {
      if (!keep(x, y)) continue;
      int end = x;
      while (end < box.x2 && keep(end + 1, y)) ++end;
      runs.emplace_back(x, end);
      x = end;
    }
    std::map<std::pair<int, int>, int> going_on;
    for (const auto& run : runs) {
      const auto found = open.find(run);
      going_on[run] = found != open.end() ? found->second : y;
      if (found != open.end()) open.erase(found);
    }
    for (const auto& [run, top] : open) emit(run, top, y - 1);
    open = std::move(going_on);
  }
  return d;
}

class Writer {
 public:
  Writer(const Framebuffer& screen, const std::vector<Element>& elements, const std::vector<std::int32_t>& owners)
      : screen_(screen), elements_(elements), owners_(owners), shown_(elements.size(), 0) {
    for (const std::int32_t owner : owners_)
      if (owner != svg::NOBODY) ++shown_[owner];
  }

  std::string picture(std::string_view title) {
    for (std::size_t i = 0; i < elements_.size(); ++i)
      if (shown_[i] > 0) draw(static_cast<std::int32_t>(i));
    close_group();
    corrections();
    const std::string w = std::to_string(screen_.width()), h = std::to_string(screen_.height());
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" + w +
           "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\" shape-rendering=\"crispEdges\">\n";
    out += "<title>" + escaped(title) + "</title>\n";
    if (!defs_.empty()) out += "<defs>\n" + defs_ + "</defs>\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#000000\"/>\n";
    out += body_;
    out += "</svg>\n";
    return out;
  }

 private:
  void draw(std::int32_t id) {
    const Element& e = elements_[id];
    const long long ox = e.origin_x, oy = e.origin_y;
    const auto& v = e.v;
    switch (e.shape) {
      case Shape::line: {
        std::pair a{ox + v[0], oy + v[1]}, b{ox + v[2], oy + v[3]};
        if (a == b) return cells(id, hex(e.color));
        return stroke(e, line_path(a.first, a.second, b.first, b.second));
      }
      case Shape::rectangle: {
        const Rect r = e.extent;
        if (r.x1 == r.x2 || r.y1 == r.y2)
          return stroke(e, "<path d=\"M" + centre(r.x1, r.y1) + " " + centre(r.x2, r.y2) + "\"/>");
        return stroke(e, "<rect x=\"" + std::to_string(r.x1) + ".5\" y=\"" + std::to_string(r.y1) + ".5\" width=\"" +
                             std::to_string(r.x2 - r.x1) + "\" height=\"" + std::to_string(r.y2 - r.y1) + "\"/>");
      }
      case Shape::polyline:
        if (std::all_of(e.points.begin(), e.points.end(), [&](const Point& p) { return p.x == e.points[0].x && p.y == e.points[0].y; }))
          return cells(id, hex(e.color));
        return stroke(e, "<path d=\"" + point_path(e) + "\"/>");
      case Shape::polygon:
        close_group();
        body_ += "<path fill=\"" + paint(e) + "\" fill-rule=\"evenodd\" stroke=\"" + hex(e.color) + "\"" + clipping(e) +
                 " d=\"" + point_path(e) + "Z\"/>\n";
        return;
      case Shape::conic: return conic(id);
      case Shape::bar: return box(e.box, paint(e));
      case Shape::clear: return box(e.box, hex(e.bkcolor));
      case Shape::pixel: return cells(id, hex(v[2]));
      case Shape::flood: return cells(id, paint(e));
      case Shape::image: return image(id);
      case Shape::text: return text(e);
    }
  }

  // --- strokes ---

  void stroke(const Element& e, const std::string& shape) {
    open_group("fill=\"none\" stroke=\"" + hex(e.color) + "\" stroke-linecap=\"square\"" + clipping(e));
    body_ += shape + "\n";
  }

  // A line through the centres of its end pixels, one pixel thick across its
  // longer axis as on the screen (a slanted stroke is that much thinner). A
  // crisp renderer then paints the screen's pixels, but for the points exactly
  // halfway between two pixels, which the screen gives to the pixel further
  // along its walk from the end with the smaller coordinate: the lines that
  // have such points are moved that way by 1/128 pixel, the least that
  // survives a renderer's rounding to 1/256.
  static std::string line_path(long long x1, long long y1, long long x2, long long y2) {
    const bool steep = std::llabs(y2 - y1) > std::llabs(x2 - x1);
    if ((steep ? y1 > y2 : x1 > x2)) std::swap(x1, x2), std::swap(y1, y2);
    const long long du = steep ? y2 - y1 : x2 - x1, dv = steep ? x2 - x1 : y2 - y1;
    const bool halves = dv != 0 && (du / std::gcd(du, std::llabs(dv))) % 2 == 0;
    const double shift = halves ? (dv > 0 ? 1.0 : -1.0) / 128.0 : 0.0;
    const double sx = steep ? shift : 0.0, sy = steep ? 0.0 : shift;
    const double width = static_cast<double>(du) / std::hypot(static_cast<double>(du), static_cast<double>(dv));
    const std::string thickness = width < 0.9999 ? " stroke-width=\"" + fine(width) + "\"" : "";
    return "<path" + thickness + " d=\"M" + fine(x1 + 0.5 + sx) + " " + fine(y1 + 0.5 + sy) + " " + fine(x2 + 0.5 + sx) +
           " " + fine(y2 + 0.5 + sy) + "\"/>";
  }

  std::string point_path(const Element& e) {
    std::string d;
    for (const Point& p : e.points) {
      d += d.empty() ? 'M' : ' ';
      d += centre(e.origin_x + p.x, e.origin_y + p.y);
    }
    return d;
  }

  void conic(std::int32_t id) {
    const Element& e = elements_[id];
    const auto& v = e.v;
    const double cx = e.origin_x + v[0] + 0.5, cy = e.origin_y + v[1] + 0.5;
    const int rx = v[4], ry = v[5];
    const long long span = static_cast<long long>(v[3]) - v[2];
    const bool whole = span >= 360;
    // Points and flat ellipses are their pixels.
    if (rx == 0 || ry == 0 || (!whole && span % 360 == 0)) return cells(id, hex(e.color));
    const std::string c = "cx=\"" + number(cx) + "\" cy=\"" + number(cy) + "\"";
    if (whole && rx == ry) return stroke(e, "<circle " + c + " r=\"" + std::to_string(rx) + "\"/>");
    if (whole)
      return stroke(e, "<ellipse " + c + " rx=\"" + std::to_string(rx) + "\" ry=\"" + std::to_string(ry) + "\"/>");
    const auto at = [&](int degrees) {
      const double a = (degrees % 360) * std::numbers::pi / 180.0;
      return number(cx + rx * std::cos(a)) + " " + number(cy - ry * std::sin(a));
    };
    const long long sweep = ((span % 360) + 360) % 360;
    stroke(e, "<path d=\"M" + at(v[2]) + "A" + std::to_string(rx) + " " + std::to_string(ry) + " 0 " +
                  (sweep > 180 ? "1" : "0") + " 0 " + at(v[3]) + "\"/>");
  }

  // --- regions ---

  void box(const Rect& r, const std::string& fill) {
    close_group();
    body_ += "<rect x=\"" + std::to_string(r.x1) + "\" y=\"" + std::to_string(r.y1) + "\" width=\"" +
             std::to_string(r.x2 - r.x1 + 1) + "\" height=\"" + std::to_string(r.y2 - r.y1 + 1) + "\" fill=\"" + fill +
             "\"/>\n";
  }

  // The pixels the call still shows, in one paint.
  void cells(std::int32_t id, const std::string& fill) {
    close_group();
    const std::string d = region_path(elements_[id].box, [&](int x, int y) { return owner(x, y) == id; });
    body_ += "<path fill=\"" + fill + "\" d=\"" + d + "\"/>\n";
  }

  // The pixels the image still shows, as the screen shows them.
  void image(std::int32_t id) {
    close_group();
    body_ += "<g>";
    for (int colour = 0; colour < 16; ++colour) {
      const std::string d = region_path(elements_[id].box, [&](int x, int y) {
        return owner(x, y) == id && screen_.at(x, y) == colour;
      });
      if (!d.empty()) body_ += "<path fill=\"" + hex(colour) + "\" d=\"" + d + "\"/>";
    }
    body_ += "</g>\n";
  }

  // A solid colour, or the fill pattern with its 0 bits in the background colour.
  std::string paint(const Element& e) {
    const int fg = e.fill.color, bg = e.bkcolor;
    const bool ones = std::all_of(e.pattern.begin(), e.pattern.end(), [](std::uint8_t b) { return b == 0xFF; });
    const bool zeros = std::all_of(e.pattern.begin(), e.pattern.end(), [](std::uint8_t b) { return b == 0; });
    if (ones || fg == bg) return hex(fg);
    if (zeros) return hex(bg);
    const auto key = std::make_tuple(e.pattern, fg, bg);
    auto [found, added] = patterns_.try_emplace(key, patterns_.size());
    const std::string id = "p" + std::to_string(found->second);
    if (added) {
      const std::string d = region_path({0, 0, 7, 7}, [&](int x, int y) { return (e.pattern[y] & (0x80 >> x)) != 0; });
      defs_ += "<pattern id=\"" + id + "\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\"><rect width=\"8\" "
               "height=\"8\" fill=\"" + hex(bg) + "\"/><path fill=\"" + hex(fg) + "\" d=\"" + d + "\"/></pattern>\n";
    }
    return "url(#" + id + ")";
  }

  // --- texts ---

  void text(const Element& e) {
    const long long x = e.origin_x + e.v[0], y = e.origin_y + e.v[1];
    const TextSettings& style = e.text_style;
    const font::StrokedFont* f = stroked_font(style.font);
    if (f) return stroked_text(e, *f, x, y);
    const int n = style.size;
    const long long width = static_cast<long long>(e.text.size()) * 8 * n;
    const bool vertical = style.direction == VERT_DIR;
    // A clip path is in the coordinates of the element that names it, so the
    // glyphs are placed inside the clipped group.
    Element tight = e;
    tight.extent = vertical ? Rect{saturate(x), saturate(y), saturate(x + 8LL * n - 1), saturate(y + width - 1)}
                            : Rect{saturate(x), saturate(y), saturate(x + width - 1), saturate(y + 8LL * n - 1)};
    const bool plain = !vertical && n == 1;
    const std::string place = vertical ? "matrix(0 " + std::to_string(-n) + " " + std::to_string(n) + " 0 " +
                                             std::to_string(x) + " " + std::to_string(y + width) + ")"
                                       : "translate(" + std::to_string(x) + " " + std::to_string(y) + ") scale(" +
                                             std::to_string(n) + ")";
    close_group();
    body_ += "<g fill=\"" + hex(e.color) + "\"" + clipping(tight) + ">";
    if (!plain) body_ += "<g transform=\"" + place + "\">";
    for (std::size_t i = 0; i < e.text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(e.text[i]);
      const font::Bitmap& glyph = font::BITMAP[byte];
      if (std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t b) { return b == 0; })) continue;
      if (glyphs_.insert(byte).second) {
        const std::string d = region_path({0, 0, 7, 7}, [&](int gx, int gy) { return (glyph[gy] & (0x80 >> gx)) != 0; });
        defs_ += "<path id=\"g" + std::to_string(byte) + "\" d=\"" + d + "\"/>\n";
      }
      const long long u = static_cast<long long>(i) * 8;
      body_ += "<use xlink:href=\"#g" + std::to_string(byte) + "\" x=\"" + std::to_string(plain ? x + u : u) + "\"" +
               (plain ? " y=\"" + std::to_string(y) + "\"" : "") + "/>";
    }
    body_ += plain ? "</g>\n" : "</g></g>\n";
  }

  // The strokes through the pixels the text rasterizer joins: glyph points
  // scaled and rounded, each glyph's ink kept in its own columns.
  void stroked_text(const Element& e, const font::StrokedFont& f, long long x, long long y) {
    const double k = pixels_per_unit(f, e.text_style.size);
    long long units = 0;
    for (const char c : e.text) units += advance(f, static_cast<unsigned char>(c));
    const long long width = std::llround(static_cast<double>(units) * k);
    const bool vertical = e.text_style.direction == VERT_DIR;
    std::string d;
    std::vector<std::pair<long long, long long>> stroke_points;
    // A stroke that stays on one pixel is a dot, which a renderer draws only
    // from a line that has some length.
    const auto finish_stroke = [&] {
      if (stroke_points.size() > 1) {
        d += 'M';
        for (std::size_t i = 0; i < stroke_points.size(); ++i) {
          if (i > 0) d += ' ';
          d += centre(stroke_points[i].first, stroke_points[i].second);
        }
        if (std::all_of(stroke_points.begin(), stroke_points.end(), [&](const auto& p) { return p == stroke_points[0]; }))
          d += "h.01";
      }
      stroke_points.clear();
    };
    long long pen = 0;
    for (const char c : e.text) {
      const auto byte = static_cast<unsigned char>(c);
      const font::StrokeGlyph& g = f.glyphs[byte];
      const long long last_u = std::llround((pen + advance(f, byte)) * k) - 1;
      for (std::uint32_t i = 0; g.present && i < g.count; ++i) {
        const font::StrokePoint& p = f.points[g.first + i];
        if (p.x == font::PEN_UP) {
          finish_stroke();
          continue;
        }
        const long long u = std::min(std::llround((pen + p.x) * k), last_u), v = std::llround(p.y * k);
        const std::pair point = vertical ? std::pair{x + v, y + width - 1 - u} : std::pair{x + u, y + v};
        // The same pixel twice in a row adds nothing.
        if (stroke_points.size() < 2 || point != stroke_points.back()) stroke_points.push_back(point);
      }
      finish_stroke();
      pen += advance(f, byte);
    }
    if (!d.empty()) stroke(e, "<path d=\"" + d + "\"/>");
  }

  // --- clipping and groups ---

  // A clip path on the clip rectangle, for a figure that reaches past it
  // (the screen's edge clips by itself).
  std::string clipping(const Element& e) {
    const Rect& c = e.clip;
    const Rect whole{0, 0, screen_.width() - 1, screen_.height() - 1};
    const Rect& x = e.extent;
    const bool inside = x.x1 >= c.x1 && x.y1 >= c.y1 && x.x2 <= c.x2 && x.y2 <= c.y2;
    if (inside || (c.x1 <= whole.x1 && c.y1 <= whole.y1 && c.x2 >= whole.x2 && c.y2 >= whole.y2)) return "";
    auto [found, added] = clips_.try_emplace(std::make_tuple(c.x1, c.y1, c.x2, c.y2), clips_.size());
    const std::string id = "c" + std::to_string(found->second);
    if (added)
      defs_ += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(c.x1) + "\" y=\"" + std::to_string(c.y1) +
               "\" width=\"" + std::to_string(c.x2 - c.x1 + 1) + "\" height=\"" + std::to_string(c.y2 - c.y1 + 1) +
               "\"/></clipPath>\n";
    return " clip-path=\"url(#" + id + ")\"";
  }

  void open_group(const std::string& attributes) {
    if (group_ == attributes) return;
    close_group();
    body_ += "<g " + attributes + ">\n";
    group_ = attributes;
  }
  void close_group() {
    if (group_.empty()) return;
    body_ += "</g>\n";
    group_.clear();
  }

  // --- the check ---

  std::int32_t owner(int x, int y) const { return owners_[static_cast<std::size_t>(y) * screen_.width() + x]; }

  // Whether the call that owns the pixel drew the colour the screen shows.
  bool drawn_as_shown(int x, int y) const {
    const int shown = screen_.at(x, y);
    const std::int32_t id = owner(x, y);
    if (id == svg::NOBODY) return shown == BLACK;
    const Element& e = elements_[id];
    const bool one = (e.pattern[y & 7] & (0x80 >> (x & 7))) != 0;
    const int painted = one ? e.fill.color : e.bkcolor;
    switch (e.shape) {
      case Shape::image: return true;
      case Shape::clear: return shown == e.bkcolor;
      case Shape::pixel: return shown == e.v[2];
      case Shape::bar:
      case Shape::flood: return shown == painted;
      case Shape::polygon: return shown == painted || shown == e.color;
      default: return shown == e.color;
    }
  }

  void corrections() {
    const Rect whole{0, 0, screen_.width() - 1, screen_.height() - 1};
    std::string fixes;
    for (int colour = 0; colour < 16; ++colour) {
      const std::string d = region_path(whole, [&](int x, int y) {
        return screen_.at(x, y) == colour && !drawn_as_shown(x, y);
      });
      if (!d.empty()) fixes += "<path fill=\"" + hex(colour) + "\" d=\"" + d + "\"/>\n";
    }
    if (!fixes.empty()) body_ += "<g id=\"pixels-drawn-elsewhere\">\n" + fixes + "</g>\n";
  }

  const Framebuffer& screen_;
  const std::vector<Element>& elements_;
  const std::vector<std::int32_t>& owners_;
  std::vector<long> shown_;  // pixels each call shows
  std::string body_, defs_, group_;
  std::map<std::tuple<std::array<std::uint8_t, 8>, int, int>, std::size_t> patterns_;
  std::map<std::tuple<int, int, int, int>, std::size_t> clips_;
  std::set<unsigned char> glyphs_;
};

bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

void record_svg(bool on) {
  State& s = state();
  if (!on)
    s.recorder.reset();
  else if (!s.recorder)
    s.recorder = std::make_unique<svg::Recorder>(s);
}

bool write_svg(std::FILE* file, std::string_view title, std::string* error) {
  State& s = state();
  if (!s.screen) return fail(error, "no screen has been opened");
  record_svg(true);
  svg::Recorder& recorder = *s.recorder;
  recorder.attach(s);
  recorder.compact();
  const std::string picture = Writer(*s.screen, recorder.elements(), recorder.owners()).picture(title);
  if (std::fwrite(picture.data(), 1, picture.size(), file) != picture.size()) return fail(error, std::strerror(errno));
  if (std::fflush(file) != 0) return fail(error, std::strerror(errno));
  return true;
}

bool write_svg(const std::string& path, std::string_view title, std::string* error) {
  if (!state().screen) return fail(error, path + ": no screen has been opened");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return fail(error, path + ": " + std::strerror(errno));
  std::string reason;
  const bool written = write_svg(file, title, &reason);
  if (std::fclose(file) != 0 && written) reason = std::strerror(errno);
  return reason.empty() || fail(error, path + ": " + reason);
}

bool writesvg(const std::string& path, std::string_view title) {
  if (write_svg(path, title)) return true;
  state().error = GR_IO_ERROR;
  return false;
}

}  // namespace graph
