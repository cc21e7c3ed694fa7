// Key scripts: the parser's keys and faults, and when the feeder presses keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/script.h"

namespace {

using services::Keyboard;
using services::parse_script;
using services::ScriptFeeder;

struct Pressed {
  int ch, scan;
  long long wait_us;
  bool operator==(const Pressed&) const = default;
};

std::vector<Pressed> keys_of(const std::string& script) {
  std::vector<Pressed> result;
  for (const auto& step : parse_script(script)) {
    if (step.has_key) {
      EXPECT_TRUE(step.key().scripted);
      result.push_back({step.ch, step.scan, step.wait_us()});
    } else {
      result.push_back({-1, -1, step.wait_us()});
    }
  }
  return result;
}

TEST(ScriptParser, ReadsCharactersAndNamedKeys) {
  EXPECT_EQ(keys_of("a{ENTER}{esc}"), (std::vector<Pressed>{{'a', 0, 0}, {13, 28, 0}, {27, 1, 0}}));
  EXPECT_EQ(keys_of("{END}{F1}{F12}{PGDN}"),
            (std::vector<Pressed>{{0, 79, 0}, {0, 59, 0}, {0, 134, 0}, {0, 81, 0}}));
  EXPECT_EQ(keys_of("{{}{SPACE}{TAB}{BS}"),
            (std::vector<Pressed>{{'{', 26, 0}, {'}', 0, 0}, {' ', 57, 0}, {9, 15, 0}, {8, 14, 0}}));
  EXPECT_EQ(keys_of("é"), (std::vector<Pressed>{{0x82, 0, 0}}));
  EXPECT_EQ(keys_of("a\nb\r\n"), (std::vector<Pressed>{{'a', 0, 0}, {'b', 0, 0}}));
  // A script given as @FILE names a file: {@} types the "@" that begins one.
  EXPECT_EQ(keys_of("{@}x{@}"), (std::vector<Pressed>{{'@', 0, 0}, {'x', 0, 0}, {'@', 0, 0}}));
  EXPECT_EQ(keys_of("@"), (std::vector<Pressed>{{'@', 0, 0}}));
}

TEST(ScriptParser, WaitsBelongToTheNextKey) {
  EXPECT_EQ(keys_of("a{WAIT 250}{WAIT 50}b"), (std::vector<Pressed>{{'a', 0, 0}, {'b', 0, 300'000}}));
  EXPECT_EQ(keys_of("a{WAIT 10}"), (std::vector<Pressed>{{'a', 0, 0}, {-1, -1, 10'000}}));
}

TEST(ScriptParser, RefusesMalformedScripts) {
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"ab{ESC", "unclosed {"},
      {"{FOO}", "unknown key {FOO}"},
      {"{}", "unknown key {}"},
      {"{WAIT}", "{WAIT n} needs a number"},
      {"{WAIT x}", "{WAIT n} needs a number"},
      {"{WAIT 5s}", "not \"5s\""},
      {"{WAIT -5}", "not \"-5\""},
      {"{WAITS 5}", "{WAIT n} needs a number"},
      {"\xE2\x82\xAC", "character 1"},  // the euro sign is not in code page 437
      {"{WAIT 86400001}", "up to 86400000, not \"86400001\""},
      {"{WAIT 99999999999999999999}", "up to 86400000"},
      {"a{WAIT 86400000}{WAIT 1}b", "waits in a row add up to more than 86400000 ms at character 17"},
      {"{@@}", "unknown key {@@}"},
      // A place is counted in characters as a person reads the script, whatever
      // their length in UTF-8 (é and ü are two bytes, € and ─ three).
      {"\xC3\xA9{FOO}", "key script: unknown key {FOO} at character 2"},
      {"\xC3\xA9\xC3\xA9\xE2\x82\xAC",
       "key script: character \"\xE2\x82\xAC\" (U+20AC) is not in code page 437 at character 3"},
      {"ab\xFF" "c", "key script: malformed UTF-8 at character 3"},
      {"\xC3\xBC\xC3\xA9{WAIT x}",
       "key script: {WAIT n} needs a number of milliseconds up to 86400000, not \"x\" at character 3"},
      {"\xC3\xA9\xE2\x82", "key script: malformed UTF-8 at character 2"},  // cut short
      {"\xE2\x94\x80\n{ESC", "key script: unclosed { at character 3"},  // a line break is a character too
      {"\xC3", "key script: malformed UTF-8 at character 1"},
  };
  for (const auto& c : cases) {
    try {
      parse_script(c.script);
      ADD_FAILURE() << c.script << " was accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.script << ": " << error.what();
    }
  }
}

TEST(ScriptParser, HoldsOneMebibyteInEightBytesAKey) {
  const std::string longest(services::MAX_SCRIPT_BYTES, 'k');
  const auto steps = parse_script(longest);
  ASSERT_EQ(steps.size(), services::MAX_SCRIPT_BYTES);
  EXPECT_LE(steps.capacity() * sizeof(services::ScriptStep), 8 * services::MAX_SCRIPT_BYTES);
  EXPECT_EQ(steps.back(), (services::ScriptStep{0, 'k', 0, true}));
  EXPECT_THROW(parse_script(longest + "k"), std::invalid_argument);
  // The longest wait before a key, a day, is kept exactly.
  EXPECT_EQ(keys_of("{WAIT 86400000}z"), (std::vector<Pressed>{{'z', 0, 86'400'000'000}}));
}

TEST(ScriptFeeder, PressesAKeyOnlyWhenTheProgramLooksAndThePreviousWasRead) {
  Keyboard keyboard;
  ScriptFeeder feeder(parse_script("ab"), 0);
  feeder.feed(keyboard, 0, false);
  EXPECT_FALSE(keyboard.has_key());
  feeder.feed(keyboard, 0, true);
  feeder.feed(keyboard, 0, true);
  ASSERT_TRUE(keyboard.has_key());
  const auto first = keyboard.take();
  EXPECT_EQ(first.ch, 'a');
  EXPECT_FALSE(keyboard.has_key());  // 'b' was not pressed while 'a' waited
  feeder.consumed(0);
  EXPECT_FALSE(feeder.used_up());
  feeder.feed(keyboard, 0, true);
  EXPECT_EQ(keyboard.take().ch, 'b');
  feeder.consumed(0);
  EXPECT_TRUE(feeder.used_up());
}

TEST(ScriptFeeder, TimedKeyArrivesWithoutLookingAndCanBeFlushed) {
  Keyboard keyboard;
  ScriptFeeder feeder(parse_script("{WAIT 100}x{WAIT 100}y"), 1000);
  EXPECT_EQ(feeder.next_due(), 101'000);
  feeder.feed(keyboard, 100'999, false);
  EXPECT_FALSE(keyboard.has_key());
  feeder.feed(keyboard, 101'000, false);
  ASSERT_TRUE(keyboard.has_key());
  EXPECT_TRUE(keyboard.flush());  // thrown away: the wait for y starts now
  feeder.consumed(150'000);
  EXPECT_EQ(feeder.next_due(), 250'000);
}

TEST(ScriptFeeder, WaitsForThePendingScanCodeOfAnExtendedKey) {
  Keyboard keyboard;
  ScriptFeeder feeder(parse_script("{END}a"), 0);
  feeder.feed(keyboard, 0, true);
  EXPECT_EQ(keyboard.take().ch, 0);
  feeder.feed(keyboard, 0, true);
  keyboard.flush();  // must not lose 'a': it is not pressed while the scan code is pending
  EXPECT_EQ(keyboard.take().ch, 79);
  feeder.consumed(0);
  feeder.feed(keyboard, 0, true);
  EXPECT_EQ(keyboard.take().ch, 'a');
}

}  // namespace
