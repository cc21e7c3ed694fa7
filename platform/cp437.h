// cp437.h - code page 437, the character set of the screen: the Unicode letter of
// every byte, UTF-8 source text turned into code page 437 bytes (at compile time
// with the _cp437 literal, at run time with from_utf8), and code page 437 text
// turned back into UTF-8 for the console.
//
// Bytes 0x00..0x7F are ASCII both ways; the graphic forms that the screen shows
// for the control bytes (U+263A for 0x01, ...) are accepted as input too. A
// character outside the code page is an error: the literal does not compile,
// from_utf8 throws std::invalid_argument naming it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cp437 {

// The letter that the screen shows for each byte.
inline constexpr std::array<char32_t, 256> UNICODE{
    U'\0',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',
    U'0',      U'1',      U'2',      U'3',      U'4',      U'5',      U'6',      U'7',
    U'8',      U'9',      U':',      U';',      U'<',      U'=',      U'>',      U'?',
    U'@',      U'A',      U'B',      U'C',      U'D',      U'E',      U'F',      U'G',
    U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',
    U'X',      U'Y',      U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',
    U'`',      U'a',      U'b',      U'c',      U'd',      U'e',      U'f',      U'g',
    U'h',      U'i',      U'j',      U'k',      U'l',      U'm',      U'n',      U'o',
    U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// The byte for a code point, or -1 when the code page lacks it.
constexpr int encode(char32_t code) {
  if (code < 0x80) return static_cast<int>(code);
  for (int byte = 0; byte < 256; ++byte)
    if (UNICODE[byte] == code) return byte;
  return -1;
}

// One character decoded from UTF-8; length 0 when the bytes at that place are
// not well-formed UTF-8 (truncated, overlong, surrogate, beyond U+10FFFF).
struct Decoded {
  char32_t code;
  std::size_t length;
};

constexpr Decoded decode_utf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return {0, 0};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
  return {code, length};
}

// UTF-8 to code page 437; throws std::invalid_argument naming the first
// character that is not in the code page, or the place of malformed UTF-8.
std::string from_utf8(std::string_view utf8);

// Code page 437 to UTF-8.
std::string to_utf8(std::string_view cp437_text);

// A string literal as a template argument.
template <std::size_t N>
struct Utf8Literal {
  char chars[N];
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

namespace detail {

// Reached only while a literal is being converted at compile time, where a
// call to a function that is not constexpr stops compilation at this line.
void character_outside_code_page_437();

template <Utf8Literal S>
consteval std::size_t encoded_length() {
  std::size_t count = 0;
  for (std::size_t at = 0; at < S.view().size(); ++count) {
    const Decoded d = decode_utf8(S.view(), at);
    if (d.length == 0 || encode(d.code) < 0) character_outside_code_page_437();
    at += d.length;
  }
  return count;
}

template <Utf8Literal S>
inline constexpr auto encoded = [] {
  std::array<char, encoded_length<S>() + 1> bytes{};
  std::size_t out = 0;
  for (std::size_t at = 0; at < S.view().size(); ++out) {
    const Decoded d = decode_utf8(S.view(), at);
    bytes[out] = static_cast<char>(encode(d.code));
    at += d.length;
  }
  return bytes;
}();

}  // namespace detail

inline namespace literals {

// "Programme de démonstration"_cp437: the code page 437 bytes of a UTF-8
// literal, converted at compile time.
template <Utf8Literal S>
consteval std::string_view operator""_cp437() {
  return {detail::encoded<S>.data(), detail::encoded<S>.size() - 1};
}

}  // namespace literals

}  // namespace cp437
