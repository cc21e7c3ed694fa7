// The workshop's input line without a screen: every editing key on a table of
// cases, the history's walk and its file, and the completion of names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "atelier/command_line.h"
#include "compare.h"
#include "platform/cp437.h"

namespace {

using atelier::CommandLine;
using atelier::History;
using namespace cp437::literals;

// Keys as letters: < > left right, ^ $ home end, # backspace, ~ delete; other characters are typed.
CommandLine typed(std::string_view keys) {
  CommandLine line;
  for (const char key : keys) {
    switch (key) {
      case '<': line.left(); break;
      case '>': line.right(); break;
      case '^': line.home(); break;
      case '$': line.end(); break;
      case '#': line.backspace(); break;
      case '~': line.erase(); break;
      default: line.insert(key);
    }
  }
  return line;
}

TEST(CommandLine, EditingKeys) {
  struct Case {
    const char* keys;
    const char* text;
    std::size_t cursor;
  };
  const Case CASES[] = {
      {"AV 50", "AV 50", 5},
      {"AV 50<<1", "AV 150", 4},    // typed before the cursor
      {"AV 50^T", "TAV 50", 1},     // Home
      {"AV 50^$0", "AV 500", 6},    // End
      {"AV 50#", "AV 5", 4},        // Backspace
      {"AV 50<<#", "AV50", 2},      // Backspace in the middle
      {"AV 50^~", "V 50", 0},       // Delete under the cursor
      {"AV 50~", "AV 50", 5},       // Delete at the end: nothing
      {"#", "", 0},                 // Backspace at the start: nothing
      {"AV<<<<<>", "AV", 1},        // Left stops at the start
      {"AV>>>", "AV", 2},           // Right stops at the end
  };
  for (const Case& c : CASES) {
    const CommandLine line = typed(c.keys);
    EXPECT_EQ(line.text(), c.text) << c.keys;
    EXPECT_EQ(line.cursor(), c.cursor) << c.keys;
  }
}

TEST(CommandLine, CodePageCharactersAreSingleBytes) {
  // An accented letter is one key and one column: Left passes it once.
  const std::string e_acute(std::string_view("é"_cp437));
  CommandLine line = typed("R" + e_acute + "P<<");
  line.insert('X');
  EXPECT_EQ(line.text(), "RX" + e_acute + "P");
}

TEST(CommandLine, LongLinesStopAtTheLimit) {
  CommandLine line;
  for (std::size_t i = 0; i < CommandLine::MAX_LENGTH + 10; ++i) line.insert('A');
  EXPECT_EQ(line.text().size(), CommandLine::MAX_LENGTH);
}

TEST(History, UpAndDownWalkTheLinesAndGiveBackTheDraft) {
  History history;
  for (const char* line : {"AV 10", "TD 90", "TD 90", "  ", "RE 5"}) history.add(line);
  EXPECT_EQ(history.entries(), (std::vector<std::string>{"AV 10", "TD 90", "RE 5"})) << "no repeats, no blanks";
  EXPECT_EQ(history.up("draft"), "RE 5");
  EXPECT_EQ(history.up("ignored"), "TD 90");
  EXPECT_EQ(history.up(""), "AV 10");
  EXPECT_EQ(history.up(""), "AV 10") << "stays on the oldest";
  EXPECT_EQ(history.down(), "TD 90");
  EXPECT_EQ(history.down(), "RE 5");
  EXPECT_EQ(history.down(), "draft");
  EXPECT_EQ(history.down(), "draft");
  history.add("CT");
  EXPECT_EQ(history.up("x"), "CT") << "a new line ends the walk";
}

TEST(History, KeptInTheStateFolderAsUtf8) {
  const auto folder = test_support::output_folder() / "state";
  std::filesystem::remove_all(folder);
  ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
  const auto file = History::default_file();
  EXPECT_EQ(file, folder / "tortel" / "atelier-history");
  ::unsetenv("XDG_STATE_HOME");
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(History::default_file(), std::filesystem::path("/home/someone/.local/state/tortel/atelier-history"));

  History history;
  const std::string repeat = "r\x82p\x8Ate 4 [AV 10]";  // répète, in code page 437
  history.add(repeat);
  history.add("AV 20");
  ASSERT_TRUE(history.save(file));
  std::ifstream in(file, std::ios::binary);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), "répète 4 [AV 10]\nAV 20\n");

  History again;
  again.load(file);
  EXPECT_EQ(again.entries(), history.entries());
  EXPECT_EQ(again.up(""), "AV 20");

  History none;
  none.load(folder / "missing");
  EXPECT_TRUE(none.entries().empty());
}

TEST(History, KeepsTheNewestEntries) {
  History history;
  for (std::size_t i = 0; i < History::MAX_ENTRIES + 5; ++i) history.add("AV " + std::to_string(i));
  ASSERT_EQ(history.entries().size(), History::MAX_ENTRIES);
  EXPECT_EQ(history.entries().front(), "AV 5");
}

TEST(Completion, CompletesExtendsAndLists) {
  const std::vector<std::string> names{"REPETE", "REPEAT", "RECULE", "RE", "CARRE", "forwrd", "FORWARD", "FD"};
  struct Case {
    const char* text;
    std::size_t cursor;
    const char* completed;
    std::size_t candidates;
  };
  const Case CASES[] = {
      {"CAR", 3, "CARRE ", 0},            // one name: completed, with a space
      {"car", 3, "carre ", 0},            // in the typed case
      {"REPE", 4, "REPE", 2},             // REPETE and REPEAT: listed, nothing shared beyond
      {"REC", 3, "RECULE ", 0},
      {"fo", 2, "forw", 2},               // forwrd and FORWARD share "forw"
      {"AV 10 CA 20", 8, "AV 10 CARRE  20", 0},  // the word before the cursor, in the middle
      {"XY", 2, "XY", 0},                 // nothing fits
      {"AV ", 3, "AV ", 0},               // no word before the cursor
  };
  for (const Case& c : CASES) {
    const atelier::Completion completion = atelier::complete(c.text, c.cursor, names);
    EXPECT_EQ(completion.text, c.completed) << c.text;
    EXPECT_EQ(completion.candidates.size(), c.candidates) << c.text;
  }
  const auto middle = atelier::complete("AV 10 CA 20", 8, names);
  EXPECT_EQ(middle.cursor, 12u) << "after the completion's space";
}

TEST(Completion, ComparesWithoutAccents) {
  const std::string repete = "R\x90P\x90TE";  // RÉPÉTE in code page 437
  const auto completion = atelier::complete("REP", 3, {repete});
  EXPECT_EQ(completion.text, repete + " ");
  EXPECT_EQ(completion.cursor, 7u);
}

}  // namespace
