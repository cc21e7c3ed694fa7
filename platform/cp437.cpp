// cp437.cpp - run-time conversions between UTF-8 and code page 437.
#include "platform/cp437.h"

#include <cstdio>
#include <stdexcept>

namespace cp437 {

namespace {

// Writes the shortest UTF-8 form: the lead byte marks the length and holds the top bits, each
// later byte six more. U+2502 becomes E2 94 82. The range is not checked here; to_utf8 passes only
// ASCII or UNICODE entries.
void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string from_utf8(std::string_view utf8) {
  std::string out;
  // Enough for any input, since each character takes at least one byte and becomes exactly one.
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const Decoded d = decode_utf8(utf8, at);
    // Must come before the advance by d.length: a zero length would never move on.
    if (d.length == 0)
      throw std::invalid_argument("malformed UTF-8 at byte " + std::to_string(at));
    const int byte = encode(d.code);
    if (byte < 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(d.code));
      throw std::invalid_argument("character \"" + std::string(utf8.substr(at, d.length)) + "\" (" +
                                  code + ") is not in code page 437");
    }
    out += static_cast<char>(byte);
    at += d.length;
  }
  return out;
}

std::string to_utf8(std::string_view cp437_text) {
  std::string out;
  out.reserve(cp437_text.size() * 2);
  for (const char c : cp437_text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the ASCII test.
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes stay controls: 0x0A remains a newline, not U+25D9.
    append_utf8(out, byte < 0x80 ? char32_t{byte} : UNICODE[byte]);
  }
  return out;
}

}  // namespace cp437
