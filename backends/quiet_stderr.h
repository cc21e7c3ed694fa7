// quiet_stderr.h - keeps the system libraries quiet on stderr while SDL probes
// them: without a sound card ALSA prints a page of errors, without a session
// the Wayland probe complains, and the services promise one line of their own.
#pragma once

namespace backend {

// Sends stderr to /dev/null for its lifetime.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;  // the real stderr, or -1
};

}  // namespace backend
