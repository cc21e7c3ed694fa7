// keyboard.h - the type-ahead buffer of the keyboard service.
//
// Up to 15 keystrokes wait in the buffer; further ones are dropped. A keystroke
// with character 0 is an extended key: taking it gives 0 and keeps its scan code
// pending here, outside the buffer, so the next take gives the scan code and a
// flush leaves it. Keystrokes fed from a key script are marked, so the feeder
// learns when one has been read or thrown away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace services {

struct Keystroke {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  bool scripted = false;
};

class Keyboard {
 public:
  static constexpr std::size_t CAPACITY = 15;

  // Adds a keystroke; false (and the keystroke dropped) when the buffer is full.
  bool push(const Keystroke& key);
  // True while the buffer or the pending scan code holds something.
  bool has_key() const { return pending_.has_value() || !buffer_.empty(); }

  struct Taken {
    std::uint8_t ch;
    bool scripted_done;  // a scripted keystroke has now been read completely
  };
  // Takes the next character; has_key() must be true.
  Taken take();
  // Empties the buffer (not the pending scan code); true when a scripted
  // keystroke was thrown away.
  bool flush();

 private:
  struct Pending {
    std::uint8_t scan;
    bool scripted;
  };
  std::deque<Keystroke> buffer_;
  std::optional<Pending> pending_;
};

}  // namespace services
