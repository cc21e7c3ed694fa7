// script.cpp - the key-script parser and feeder.
#include "platform/services/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>

#include "backends/pc_keys.h"
#include "platform/cp437.h"

namespace services {

namespace {

// Works byte by byte, so the length never changes. The lambda takes unsigned char because
// std::toupper is undefined for the negative values that UTF-8 bytes can have as plain char.
std::string upper(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return result;
}

// The place of the byte at `at` as a person counts it: characters from 1, a
// byte of malformed UTF-8 counting as one.
std::size_t character_number(std::string_view script, std::size_t at) {
  std::size_t number = 1;
  // A malformed byte decodes to length 0; without the max, i would stand still and the loop never
  // end. For "aéb" and at = 3, i goes 0, 1, 3 and the result is 3.
  for (std::size_t i = 0; i < at; ++number) i += std::max<std::size_t>(cp437::decode_utf8(script, i).length, 1);
  return number;
}

// Returns the exception instead of throwing it, so that each caller's own throw shows where
// control leaves.
std::invalid_argument fault(const std::string& what, std::string_view script, std::size_t at) {
  const std::string place = " at character " + std::to_string(character_number(script, at));
  return std::invalid_argument("key script: " + what + place);
}

// The milliseconds of "WAIT n", as written in the script.
std::uint32_t wait_ms(std::string_view name, std::string_view script, std::size_t at) {
  // The caller has checked that the name starts with WAIT, so this never goes out of range; a bare
  // "WAIT" gives an empty view, which the test below rejects.
  const std::string_view digits = name.substr(4);
  const std::size_t start = digits.find_first_not_of(' ');
  std::uint32_t ms = 0;
  if (name.size() <= 4 || name[4] != ' ' || start == std::string_view::npos) {
    throw fault("{WAIT n} needs a number of milliseconds", script, at);
  }
  const auto* first = digits.data() + start;
  const auto* last = digits.data() + digits.size();
  const auto [end, error] = std::from_chars(first, last, ms);
  // from_chars takes no sign or leading space and reports overflow as an error. The end test
  // rejects anything after the digits, so "50ms" and "50 " both fail.
  if (error != std::errc() || end != last || ms > MAX_WAIT_MS) {
    throw fault("{WAIT n} needs a number of milliseconds up to " + std::to_string(MAX_WAIT_MS) + ", not \"" +
                    std::string(digits.substr(start)) + "\"",
                script, at);
  }
  return ms;
}

// Closes a file descriptor when it goes.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    // The standard descriptors belong to the process and stay open, and the -1 of a failed open is
    // skipped too.
    if (fd > STDERR_FILENO) close(fd);
  }
};

}  // namespace

std::vector<ScriptStep> parse_script(std::string_view script) {
  if (script.size() > MAX_SCRIPT_BYTES) {
    throw std::invalid_argument("key script: longer than " + std::to_string(MAX_SCRIPT_BYTES) + " bytes");
  }
  std::vector<ScriptStep> steps;
  // Waits gather here until a key takes them: "{WAIT 200}{WAIT 300}a" becomes one step, the key a
  // with a wait of 500 ms.
  std::uint32_t wait = 0;
  const auto press = [&](std::uint8_t ch, std::uint8_t scan) {
    steps.push_back({wait, ch, scan, true});
    wait = 0;
  };
  std::size_t i = 0;
  while (i < script.size()) {
    const char c = script[i];
    if (c == '\n' || c == '\r') {
      ++i;
    } else if (c == '{') {
      // Tested before the search for a closing brace, since {{ has none and would otherwise be
      // reported as unclosed or swallow the text up to a later }.
      if (i + 1 < script.size() && script[i + 1] == '{') {
        press('{', 26);
        i += 2;
        continue;
      }
      const std::size_t close = script.find('}', i);
      if (close == std::string_view::npos) throw fault("unclosed {", script, i);
      const std::string_view written = script.substr(i + 1, close - i - 1);
      const std::string name = upper(written);
      if (name == "@") {
        press('@', 0);  // as typed: a character key
      } else if (name.rfind("WAIT", 0) == 0) {
        // Takes the text as written, not the uppercase copy, so that a message quotes what the
        // person typed.
        wait += wait_ms(written, script, i);  // both at most a day: no overflow
        if (wait > MAX_WAIT_MS) {
          throw fault("waits in a row add up to more than " + std::to_string(MAX_WAIT_MS) + " ms", script, i);
        }
      } else {
        const backend::PcKey* named = backend::find_pc_key(name);
        if (named == nullptr) throw fault("unknown key {" + name + "}", script, i);
        press(named->ch, named->scan);
      }
      i = close + 1;
    } else {
      // One character; from_utf8 names it when it is not in the code page.
      const std::size_t length = cp437::decode_utf8(script, i).length;
      if (length == 0) throw fault("malformed UTF-8", script, i);
      std::string code;
      try {
        code = cp437::from_utf8(script.substr(i, length));
      } catch (const std::invalid_argument& error) {
        throw fault(error.what(), script, i);
      }
      press(static_cast<std::uint8_t>(code[0]), 0);
      i += length;
    }
  }
  // A trailing wait needs a step of its own, or used_up() would turn true before it has passed. A
  // total of 0 adds nothing.
  if (wait > 0) steps.push_back({wait, 0, 0, false});
  steps.shrink_to_fit();
  return steps;
}

std::string read_script_file(const std::string& path) {
  const std::string named = "the script file \"" + path + "\"";
  const auto cannot = [&](int error) {
    return std::invalid_argument("cannot read " + named + ": " + std::strerror(error));
  };
  const FileDescriptor file{path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) throw cannot(errno);
  struct stat info {};
  if (fstat(file.fd, &info) != 0) throw cannot(errno);
  // A folder can be opened for reading and would fail only at the first read, so it is told apart
  // here with a clearer message.
  if (S_ISDIR(info.st_mode)) throw std::invalid_argument(named + " is a folder");
  // One byte more than the limit tells a file that is too long, of any kind
  // (a pipe, /dev/zero), without reading it whole.
  std::string text(MAX_SCRIPT_BYTES + 1, '\0');
  std::size_t size = 0;
  while (size < text.size()) {
    // A pipe or terminal may deliver less than asked for, so reading goes on until end of input or
    // until the buffer is full.
    const ssize_t got = read(file.fd, text.data() + size, text.size() - size);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      throw cannot(errno);
    }
    size += static_cast<std::size_t>(got);
  }
  if (size > MAX_SCRIPT_BYTES) {
    throw std::invalid_argument(named + " is larger than " + std::to_string(MAX_SCRIPT_BYTES) + " bytes");
  }
  text.resize(size);
  return text;
}

ScriptFeeder::ScriptFeeder(std::vector<ScriptStep> steps, std::int64_t now_us)
    : steps_(std::move(steps)), consumed_at_(now_us) {}

// At most one scripted key is in the keyboard at a time: the loop stops while one is outstanding,
// and consumed() must be called before the next can go in.
void ScriptFeeder::feed(Keyboard& keyboard, std::int64_t now_us, bool looking) {
  while (!outstanding_ && next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_];
    // A waiting step goes by time alone: consumed at 1,000,000 us with a 500 ms wait, it is due
    // from 1,500,000 us. A step without a wait needs the program to be looking and no other key to
    // be pending.
    const bool due = step.wait_ms > 0 ? now_us >= consumed_at_ + step.wait_us() : looking && !keyboard.has_key();
    if (!due) return;
    ++next_;
    if (!step.has_key) {
      // Advances by the wait itself, not to now_us, so a late call does not shift the time base.
      consumed_at_ += step.wait_us();
      continue;
    }
    // Set before the push, because consumed() clears it again when the key is dropped; the next
    // step then counts its wait from now_us.
    outstanding_ = true;
    if (!keyboard.push(step.key())) consumed(now_us);  // a full buffer drops it
    return;
  }
}

void ScriptFeeder::consumed(std::int64_t now_us) {
  outstanding_ = false;
  consumed_at_ = now_us;
}

// Empty while a key is outstanding or when the next step depends on the program looking, as
// neither has a time that could be known beforehand.
std::optional<std::int64_t> ScriptFeeder::next_due() const {
  if (outstanding_ || next_ >= steps_.size() || steps_[next_].wait_ms == 0) return std::nullopt;
  return consumed_at_ + steps_[next_].wait_us();
}

}  // namespace services
