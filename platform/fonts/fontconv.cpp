// fontconv.cpp - build-time converter of Debian's font files into the glyph
// tables of the graphics service (a generated C++ source; no font file is read
// when the program runs).
//
//   fontconv OUT.cpp VGA8.psf.gz SUPPLEMENT8.psf.gz TRIPLEX.jhf SMALL.jhf SANS_SERIF.jhf GOTHIC.jhf
//
// Bitmap font: the 8 x 8 glyphs of a PSF1 console font with a Unicode table, each
// code page 437 byte taking the glyph that the table gives for its letter. Where
// that font shows several code page 437 letters with one glyph (Uni2-VGA8 draws
// the double box lines and ▲ ▼ as their single and plain forms), a second font
// of the same style that tells the letter apart supplies it. Console fonts lack
// a few rare code page 437 letters; those are taken from a near relative (a
// mirrored or alternative glyph) or drawn here, see missing().
//
// Stroked fonts: Hershey fonts in the .jhf format, whose 96 glyphs are ASCII
// 32..127 in order. Accented letters of code page 437 are composed from a base
// letter and an accent made from the font's own glyphs (grave and acute from a
// shortened '\' and '/', circumflex as an upside-down 'v', tilde from '~', ring
// from 'o', diaeresis from two '.', cedilla from ','), so every accent has the
// style of its font. At size 4, the natural size, capitals are 25 pixels high
// (Small: 7).
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

using Bitmap = std::array<std::uint8_t, 8>;

std::vector<unsigned char> read_gzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot open " + path);
  std::vector<unsigned char> data;
  unsigned char buffer[65536];
  int n;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  const bool failed = n < 0;
  gzclose(file);
  if (failed) throw std::runtime_error("cannot decompress " + path);
  return data;
}

// Unicode letter -> glyph bitmap of a PSF1 8 x 8 font with a Unicode table.
std::map<char32_t, Bitmap> read_psf(const std::string& path) {
  const std::vector<unsigned char> d = read_gzip(path);
  if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04)
    throw std::runtime_error(path + ": not a PSF1 font");
  const int mode = d[2], height = d[3];
  const std::size_t count = (mode & 1) ? 512 : 256;
  if (height != 8 || !(mode & 2)) throw std::runtime_error(path + ": need 8-pixel glyphs and a Unicode table");
  std::size_t at = 4 + count * 8;
  if (d.size() < at) throw std::runtime_error(path + ": truncated");
  std::map<char32_t, Bitmap> glyphs;
  for (std::size_t g = 0; g < count; ++g) {
    Bitmap bitmap;
    std::copy_n(d.begin() + 4 + g * 8, 8, bitmap.begin());
    bool sequence = false;  // after 0xFFFE come combining sequences, not single letters
    for (;;) {
      if (at + 2 > d.size()) throw std::runtime_error(path + ": truncated Unicode table");
      const unsigned code = d[at] | (d[at + 1] << 8);
      at += 2;
      if (code == 0xFFFF) break;
      if (code == 0xFFFE) sequence = true;
      else if (!sequence) glyphs.emplace(static_cast<char32_t>(code), bitmap);
    }
  }
  return glyphs;
}

Bitmap mirrored(const Bitmap& b) {
  Bitmap out;
  for (int row = 0; row < 8; ++row) {
    std::uint8_t m = 0;
    for (int bit = 0; bit < 8; ++bit)
      if (b[row] & (1 << bit)) m |= static_cast<std::uint8_t>(0x80 >> bit);
    out[row] = m;
  }
  return out;
}

Bitmap drawn(const std::array<const char*, 8>& rows) {
  Bitmap out{};
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      if (rows[row][col] == '#') out[row] |= static_cast<std::uint8_t>(0x80 >> col);
  return out;
}

// Letters that console fonts often lack: a relative of the glyph when the font
// has one (► as ▶, ◄ as ◀, ⌐ as a mirrored ¬), else a drawing in the style of
// the VGA font (₧, ∞, ∩, ≡).
std::optional<Bitmap> missing(char32_t letter, const std::map<char32_t, Bitmap>& font) {
  const auto relative = [&](char32_t c) -> std::optional<Bitmap> {
    const auto found = font.find(c);
    return found == font.end() ? std::nullopt : std::optional(found->second);
  };
  switch (letter) {
    case U'\0': return Bitmap{};
    case U'\u25BA': return relative(U'\u25B6');
    case U'\u25C4': return relative(U'\u25C0');
    case U'\u2310': {
      const auto no = relative(U'\u00AC');
      return no ? std::optional(mirrored(*no)) : std::nullopt;
    }
    case U'\u20A7': return drawn({"###.....", "#..#....", "#..#.#..", "###.###.", "#....#..", "#....#..", "#....##.", "........"});
    case U'\u221E': return drawn({"........", "........", ".##.##..", "#..#..#.", "#..#..#.", ".##.##..", "........", "........"});
    case U'\u2229': return drawn({"........", "..###...", ".##.##..", "##...##.", "##...##.", "##...##.", "##...##.", "........"});
    case U'\u2261': return drawn({"........", "#######.", "........", "#######.", "........", "#######.", "........", "........"});
    default: return std::nullopt;
  }
}

// How many code page 437 letters share each glyph of a font: a console font may
// show several letters with one glyph (═ drawn as ─).
std::map<Bitmap, int> shared_glyphs(const std::map<char32_t, Bitmap>& font) {
  std::map<Bitmap, int> uses;
  for (const char32_t letter : cp437::UNICODE)
    if (const auto found = font.find(letter); found != font.end()) ++uses[found->second];
  return uses;
}

std::array<Bitmap, 256> bitmap_font(const std::string& path, const std::string& supplement_path) {
  const std::map<char32_t, Bitmap> font = read_psf(path);
  const std::map<char32_t, Bitmap> supplement = read_psf(supplement_path);
  const std::map<Bitmap, int> font_uses = shared_glyphs(font), supplement_uses = shared_glyphs(supplement);
  std::array<Bitmap, 256> out{};
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t letter = cp437::UNICODE[byte];
    const auto found = font.find(letter);
    const auto other_found = supplement.find(letter);
    if (found != font.end() && font_uses.at(found->second) > 1 && other_found != supplement.end() &&
        supplement_uses.at(other_found->second) == 1) {
      out[byte] = other_found->second;  // the supplement tells this letter apart
    } else if (found != font.end()) {
      out[byte] = found->second;
    } else if (const auto drawn_glyph = missing(letter, font)) {
      out[byte] = *drawn_glyph;
    } else {
      throw std::runtime_error(path + ": no glyph for code page 437 byte " + std::to_string(byte));
    }
  }
  return out;
}

// Hershey glyphs, in font units (y downwards). The 96th glyph of a file stands
// for DEL, which has no letter: it is left out.
struct Pt {
  double x, y;
};
using Stroke = std::vector<Pt>;
struct Glyph {
  double left = 0, right = 0;
  std::vector<Stroke> strokes;
  bool present = false;
};

struct Box {
  double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
  void add(const Pt& p) {
    x1 = std::min(x1, p.x), y1 = std::min(y1, p.y);
    x2 = std::max(x2, p.x), y2 = std::max(y2, p.y);
  }
};

Box box_of(const std::vector<Stroke>& strokes) {
  Box b;
  for (const auto& s : strokes)
    for (const auto& p : s) b.add(p);
  return b;
}

std::array<Glyph, 256> read_hershey(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::array<Glyph, 256> glyphs;
  std::string line;
  int index = 32;
  while (std::getline(in, line) && index < 127) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < 10) continue;
    const int pairs = std::stoi(line.substr(5, 3));
    if (line.size() < 8 + 2 * static_cast<std::size_t>(pairs))
      throw std::runtime_error(path + ": short glyph line " + std::to_string(index));
    Glyph& g = glyphs[index++];
    g.present = true;
    g.left = line[8] - 'R';
    g.right = line[9] - 'R';
    Stroke stroke;
    for (int i = 1; i < pairs; ++i) {
      const char cx = line[8 + 2 * i], cy = line[9 + 2 * i];
      if (cx == ' ' && cy == 'R') {
        if (!stroke.empty()) g.strokes.push_back(stroke);
        stroke.clear();
      } else {
        stroke.push_back({static_cast<double>(cx - 'R'), static_cast<double>(cy - 'R')});
      }
    }
    if (!stroke.empty()) g.strokes.push_back(stroke);
    // A few glyphs reach past their margins (rowmant's 'J'): the margins grow.
    if (!g.strokes.empty()) {
      const Box ink = box_of(g.strokes);
      g.left = std::min(g.left, ink.x1);
      g.right = std::max(g.right, ink.x2);
    }
  }
  if (index < 127) throw std::runtime_error(path + ": fewer than 95 glyphs");
  return glyphs;
}

enum class Accent { grave, acute, circumflex, diaeresis, ring, tilde, cedilla };

struct Composed {
  unsigned char byte;
  char base;
  Accent accent;
};

// The accented letters of code page 437 (æ, Æ and ß are ligatures, not accents).
constexpr Composed COMPOSED[] = {
    {0x80, 'C', Accent::cedilla},    {0x81, 'u', Accent::diaeresis}, {0x82, 'e', Accent::acute},
    {0x83, 'a', Accent::circumflex}, {0x84, 'a', Accent::diaeresis}, {0x85, 'a', Accent::grave},
    {0x86, 'a', Accent::ring},       {0x87, 'c', Accent::cedilla},   {0x88, 'e', Accent::circumflex},
    {0x89, 'e', Accent::diaeresis},  {0x8A, 'e', Accent::grave},     {0x8B, 'i', Accent::diaeresis},
    {0x8C, 'i', Accent::circumflex}, {0x8D, 'i', Accent::grave},     {0x8E, 'A', Accent::diaeresis},
    {0x8F, 'A', Accent::ring},       {0x90, 'E', Accent::acute},     {0x93, 'o', Accent::circumflex},
    {0x94, 'o', Accent::diaeresis},  {0x95, 'o', Accent::grave},     {0x96, 'u', Accent::circumflex},
    {0x97, 'u', Accent::grave},      {0x98, 'y', Accent::diaeresis}, {0x99, 'O', Accent::diaeresis},
    {0x9A, 'U', Accent::diaeresis},  {0xA0, 'a', Accent::acute},     {0xA1, 'i', Accent::acute},
    {0xA2, 'o', Accent::acute},      {0xA3, 'u', Accent::acute},     {0xA4, 'n', Accent::tilde},
    {0xA5, 'N', Accent::tilde},
};

// Strokes moved so that their box has the given height, its bottom at `bottom`
// and its centre at `centre_x`; `flip` turns them upside down.
std::vector<Stroke> placed(std::vector<Stroke> strokes, double height, double bottom, double centre_x,
                           bool flip = false) {
  Box b = box_of(strokes);
  const double scale = b.y2 > b.y1 ? height / (b.y2 - b.y1) : 1.0;
  const double mid = (b.x1 + b.x2) / 2;
  for (auto& s : strokes)
    for (auto& p : s) {
      const double x = (p.x - mid) * scale;
      const double y = (flip ? b.y1 - p.y : p.y - b.y2) * scale;
      p = {centre_x + x, bottom + y};
    }
  return strokes;
}

void compose(std::array<Glyph, 256>& font) {
  const Box capital = box_of(font['H'].strokes);
  const Box small = box_of(font['x'].strokes);
  double cell_top = 1e9;
  for (int c = 33; c < 127; ++c) cell_top = std::min(cell_top, box_of(font[c].strokes).y1);
  for (const Composed& item : COMPOSED) {
    Glyph g = font[static_cast<unsigned char>(item.base)];
    if (item.base == 'i')  // the dot gives way to the accent
      std::erase_if(g.strokes, [&](const Stroke& s) {
        return std::all_of(s.begin(), s.end(), [&](const Pt& p) { return p.y < small.y1; });
      });
    const bool upper = item.base >= 'A' && item.base <= 'Z';
    const double bottom = upper ? capital.y1 - 2 : small.y1 - 2;
    const double height = std::max(4.0, upper ? bottom - cell_top : bottom - capital.y1);
    const Box base = box_of(g.strokes);
    const double centre = (base.x1 + base.x2) / 2;
    std::vector<Stroke> accent;
    switch (item.accent) {
      case Accent::grave: accent = placed(font['\\'].strokes, height, bottom, centre); break;
      case Accent::acute: accent = placed(font['/'].strokes, height, bottom, centre); break;
      case Accent::circumflex: accent = placed(font['v'].strokes, height * 0.8, bottom, centre, true); break;
      case Accent::tilde: accent = placed(font['~'].strokes, height * 0.6, bottom, centre); break;
      case Accent::ring: accent = placed(font['o'].strokes, height, bottom, centre); break;
      case Accent::diaeresis: {
        const Box dot = box_of(font['.'].strokes);
        const double h = std::min(height, dot.y2 - dot.y1);
        const double apart = std::max(2.0, (dot.x2 - dot.x1) * 1.5);
        for (const double side : {-apart, apart}) {
          const auto d = placed(font['.'].strokes, h, bottom, centre + side);
          accent.insert(accent.end(), d.begin(), d.end());
        }
        break;
      }
      case Accent::cedilla: {
        const Box comma = box_of(font[','].strokes);
        accent = placed(font[','].strokes, comma.y2 - comma.y1, capital.y2 + (comma.y2 - comma.y1), centre);
        break;
      }
    }
    g.strokes.insert(g.strokes.end(), accent.begin(), accent.end());
    font[item.byte] = g;
  }
  font[0xFF] = font[' '];  // no-break space
}

struct StrokedFont {
  std::string name;
  std::array<Glyph, 256> glyphs;
  double cap_pixels;
};

// Coordinates are written in quarter font units, relative to the glyph's left
// edge and to the top of the cell.
void write_stroked(std::ostream& out, const StrokedFont& f) {
  Box cell;
  for (const Glyph& g : f.glyphs)
    for (const auto& s : g.strokes)
      for (const auto& p : s) cell.add(p);
  const Box capital = box_of(f.glyphs['H'].strokes);
  const auto q = [](double v) { return static_cast<long>(std::lround(v * 4)); };
  std::ostringstream points, glyphs;
  long count = 0;
  for (int c = 0; c < 256; ++c) {
    const Glyph& g = f.glyphs[c];
    const long first = count;
    for (std::size_t i = 0; i < g.strokes.size(); ++i) {
      if (i > 0) points << "{PEN_UP, PEN_UP},", ++count;
      for (const auto& p : g.strokes[i]) points << "{" << q(p.x - g.left) << "," << q(p.y - cell.y1) << "},", ++count;
    }
    points << "\n";
    glyphs << "{" << (g.present ? q(g.right - g.left) : 0) << "," << first << "," << count - first << ","
           << (g.present ? "true" : "false") << "},\n";
  }
  const double pixels_per_unit = f.cap_pixels / ((capital.y2 - capital.y1) * 4);
  out << "namespace {\nconst StrokePoint " << f.name << "_POINTS[] = {\n" << points.str() << "};\n"
      << "const StrokeGlyph " << f.name << "_GLYPHS[256] = {\n" << glyphs.str() << "};\n}  // namespace\n"
      << "const StrokedFont " << f.name << "{" << q(cell.y2 - cell.y1) << ", " << pixels_per_unit << ", "
      << f.name << "_GLYPHS, " << f.name << "_POINTS};\n\n";
}

void write_source(const std::string& path, const std::array<Bitmap, 256>& bitmap,
                  const std::vector<StrokedFont>& stroked) {
  std::ofstream out(path);
  out.precision(17);
  out << "// Generated at build time by fontconv from Debian's font packages; do not edit.\n"
      << "#include \"platform/graph/font.h\"\n\nnamespace graph::font {\n\n"
      << "const std::array<Bitmap, 256> BITMAP{{\n";
  for (const Bitmap& b : bitmap) {
    out << "{";
    for (const auto row : b) out << static_cast<int>(row) << ",";
    out << "},\n";
  }
  out << "}};\n\n";
  for (const auto& f : stroked) write_stroked(out, f);
  out << "}  // namespace graph::font\n";
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::cerr << "usage: fontconv OUT.cpp VGA8.psf.gz SUPPLEMENT8.psf.gz TRIPLEX.jhf SMALL.jhf SANS_SERIF.jhf "
                 "GOTHIC.jhf\n";
    return 2;
  }
  try {
    const std::array<Bitmap, 256> bitmap = bitmap_font(argv[2], argv[3]);
    std::vector<StrokedFont> stroked{
        {"TRIPLEX", read_hershey(argv[4]), 25}, {"SMALL", read_hershey(argv[5]), 7},
        {"SANS_SERIF", read_hershey(argv[6]), 25}, {"GOTHIC", read_hershey(argv[7]), 25}};
    for (auto& f : stroked) compose(f.glyphs);
    write_source(argv[1], bitmap, stroked);
  } catch (const std::exception& error) {
    std::cerr << "fontconv: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
