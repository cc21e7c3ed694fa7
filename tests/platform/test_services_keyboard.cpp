// Keyboard buffer: plain and extended keys, the pending scan code across a
// flush, and the 15-keystroke limit.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/services/keyboard.h"

namespace {

using services::Keyboard;
using services::Keystroke;

struct Case {
  const char* name;
  std::vector<Keystroke> typed;
  // The flush comes after the first take, so for an extended key it falls between the 0 and its
  // scan code.
  bool flush_after_first_take;
  std::vector<int> reads;  // what successive takes give until the keyboard is empty
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class KeyboardTable : public ::testing::TestWithParam<Case> {};

// The loop trusts has_key() to count a pending scan code as well; otherwise an extended key at the
// end would lose its second read.
TEST_P(KeyboardTable, GivesCharactersInOrder) {
  const Case& c = GetParam();
  Keyboard keyboard;
  // The result of push() is ignored here, so the row with sixteen keystrokes shows the refusal
  // only by its fifteen reads.
  for (const Keystroke& k : c.typed) keyboard.push(k);
  std::vector<int> reads;
  while (keyboard.has_key()) {
    reads.push_back(keyboard.take().ch);
    if (c.flush_after_first_take && reads.size() == 1) keyboard.flush();
  }
  EXPECT_EQ(reads, c.reads);
}

// In the row flush_keeps_pending_scan_code, the first take gives 0, the flush discards x and y,
// and the next take still gives 79.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTable,
    ::testing::Values(Case{"plain", {{'a', 30}, {13, 28}}, false, {'a', 13}},
                      Case{"extended", {{0, 79}, {'x', 45}}, false, {0, 79, 'x'}},
                      Case{"flush_keeps_pending_scan_code", {{0, 79}, {'x', 45}, {'y', 21}}, true, {0, 79}},
                      Case{"flush_empties_buffer", {{'a', 30}, {'b', 48}}, true, {'a'}},
                      Case{"sixteenth_key_dropped",
                           std::vector<Keystroke>(16, Keystroke{'k', 37}), false, std::vector<int>(15, 'k')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Keyboard, RefusesTheSixteenthKeystroke) {
  Keyboard keyboard;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(keyboard.push({'a', 30}));
  // A different key is pushed last, and the false result is how a caller learns that it was not
  // stored.
  EXPECT_FALSE(keyboard.push({'b', 48}));
}

TEST(Keyboard, PendingScanCodeCountsAsAKey) {
  Keyboard keyboard;
  keyboard.push({0, 59});
  EXPECT_EQ(keyboard.take().ch, 0);
  // The only keystroke has already been taken, so whatever has_key() reports after this flush can
  // come only from the pending scan code.
  keyboard.flush();
  EXPECT_TRUE(keyboard.has_key());
  EXPECT_EQ(keyboard.take().ch, 59);
  EXPECT_FALSE(keyboard.has_key());
}

TEST(Keyboard, ScriptedKeystrokeIsDoneOnlyWhenFullyRead) {
  Keyboard keyboard;
  // The third field marks a keystroke as scripted. An extended one needs two takes, and only the
  // second, which gives the scan code, reports it as done.
  keyboard.push({0, 72, true});
  EXPECT_FALSE(keyboard.take().scripted_done);
  EXPECT_TRUE(keyboard.take().scripted_done);
  keyboard.push({'a', 30, true});
  // A flush returns true when it throws away a scripted keystroke, since no later take could
  // report that one as done; discarding a typed one returns false.
  EXPECT_TRUE(keyboard.flush());
  keyboard.push({'a', 30, false});
  EXPECT_FALSE(keyboard.flush());
}

}  // namespace
