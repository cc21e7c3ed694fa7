// keyboard.cpp - the type-ahead buffer and the pending scan code.
#include "platform/services/keyboard.h"

#include <algorithm>

namespace services {

bool Keyboard::push(const Keystroke& key) {
  // A pending scan code does not count towards the 15.
  if (buffer_.size() >= CAPACITY) return false;
  buffer_.push_back(key);
  return true;
}

Keyboard::Taken Keyboard::take() {
  if (pending_) {
    const Pending pending = *pending_;
    pending_.reset();
    return {pending.scan, pending.scripted};
  }
  const Keystroke key = buffer_.front();
  buffer_.pop_front();
  // Key {0, 72} gives 0 now and 72 on the next take; only that second take reports a scripted key
  // as done.
  if (key.ch == 0) {
    pending_ = Pending{key.scan, key.scripted};
    return {0, false};
  }
  return {key.ch, key.scripted};
}

bool Keyboard::flush() {
  // Asked before clear, which would leave nothing to look at.
  const bool scripted = std::any_of(buffer_.begin(), buffer_.end(), [](const Keystroke& k) { return k.scripted; });
  buffer_.clear();
  return scripted;
}

}  // namespace services
