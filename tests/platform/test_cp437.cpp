// Code page 437: the compile-time literal, the run-time conversions both ways,
// the whole table, and the errors for text outside the code page.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/cp437.h"

namespace {

using namespace cp437::literals;

// Checked by the compiler, so a wrong conversion stops the build. The escape \\x82 ends at the m;
// a hex digit after it would be read as part of it.
static_assert("Programme de démonstration"_cp437 == "Programme de d\x82monstration");
static_assert("─═│┌"_cp437 == "\xC4\xCD\xB3\xDA");
// encode returns the byte, or -1 for a character outside the code page.
static_assert(cp437::encode(U'é') == 0x82 && cp437::encode(U'ŝ') == -1);

TEST(Cp437, LiteralsGiveTheBytesOfTheCodePage) {
  struct Case {
    std::string_view converted;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"ASCII stays"_cp437, "ASCII stays"},
      {"Pressez une touche pour terminer ..."_cp437, "Pressez une touche pour terminer ..."},
      {"çàèùâêîôûëïüÿÉÇñÑ"_cp437, "\x87\x85\x8A\x97\x83\x88\x8C\x93\x96\x89\x8B\x81\x98\x90\x80\xA4\xA5"},
      {"n°½±²"_cp437, "n\xF8\xAB\xF1\xFD"},
      {"☺♥•"_cp437, "\x01\x03\x07"},
      {""_cp437, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.converted, c.bytes);
}

TEST(Cp437, EveryByteGoesToUtf8AndBack) {
  for (int byte = 0; byte < 256; ++byte) {
    // Built from a count and a character so that byte 0 gives a string of length one, not an empty
    // one.
    const std::string one(1, static_cast<char>(byte));
    const std::string utf8 = cp437::to_utf8(one);
    EXPECT_EQ(cp437::from_utf8(utf8), one) << "byte " << byte;
    // From 0x80 up the characters are not ASCII, so their UTF-8 form takes at least two bytes.
    if (byte >= 0x80) {
      EXPECT_GE(utf8.size(), 2u) << "byte " << byte;
    }
  }
  EXPECT_EQ(cp437::to_utf8("\xC4\xCD\xB3\xDA\x82"), "─═│┌é");
  EXPECT_EQ(cp437::to_utf8("a\nb"), "a\nb");  // control bytes stay ASCII on the console
}

TEST(Cp437, FromUtf8MatchesTheLiteral) {
  EXPECT_EQ(cp437::from_utf8("Erreur n°: démarrage ═══"), "Erreur n°: démarrage ═══"_cp437);
}

TEST(Cp437, TextOutsideTheCodePageIsAnError) {
  struct Case {
    std::string utf8, message_part;
  };
  // Characters outside the page are reported by code point, malformed input by the offset, from 0,
  // where the bad sequence starts: 2 for the lone lead byte after ab.
  const Case cases[] = {
      {"abc ŝ", "\"ŝ\" (U+015D)"},
      {"€", "U+20AC"},
      {"😀", "U+1F600"},
      {"ab\xC3", "malformed UTF-8 at byte 2"},
      {"\xC0\xAF", "malformed UTF-8 at byte 0"},   // overlong '/'
      {"\xED\xA0\x80", "malformed UTF-8 at byte 0"},  // a surrogate
      {"\x80", "malformed UTF-8 at byte 0"},
  };
  for (const Case& c : cases) {
    try {
      cp437::from_utf8(c.utf8);
      // Reached only if the conversion returns normally; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << "no error for " << c.utf8;
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos) << error.what();
    }
  }
}

}  // namespace
