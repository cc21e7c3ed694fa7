// tone.h - the speaker's sound: a square wave softened by a low-pass filter, so
// its edges do not hurt, and faded in and out instead of clicking. Shared by the
// window's audio device, the web page's Web Audio speaker (which rebuilds it
// from PEAK and CUTOFF_HZ) and the WAV writer of the services. Part of the
// backend contract (backend.h).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace backend {

class SquareWave {
 public:
  static constexpr int SAMPLE_RATE = 44100;
  // Peak level of the softened wave at full volume, as a fraction of full scale.
  static constexpr double PEAK = 0.3;
  // The one-pole low-pass filter that takes the harshness off the edges.
  static constexpr double CUTOFF_HZ = 3000.0;

  // Starts the wave at hz hertz (0: silence); the phase carries on, so a change
  // of pitch makes no click.
  void set_frequency(unsigned hz);
  // The next sample at SAMPLE_RATE, in -PEAK..PEAK.
  double next();

 private:
  double phase_ = 0.0;  // 0..1 within one period
  double step_ = 0.0;   // phase advance per sample
  bool on_ = false;
  double level_ = 0.0;  // the filter's output
};

// Tone changes stamped with the time they were asked for and played back with
// the same spacing by an audio thread, a little later: a beep of a few
// milliseconds, shorter than an audio buffer, is still heard and lasts as long
// as it was asked to. One thread calls change(), one other calls render().
class ToneTimeline {
 public:
  // The tone becomes hz (0: silence) at at_ns on the monotonic clock. A change
  // that finds the queue full is dropped.
  void change(unsigned hz, std::int64_t at_ns);
  // Fills count samples, at full volume times gain, covering the time from
  // start_ns to end_ns; applies the changes due by each sample.
  void render(std::int16_t* out, int count, std::int64_t start_ns, std::int64_t end_ns, double gain);

 private:
  struct Change {
    unsigned hz;
    std::int64_t at_ns;
  };
  static constexpr std::size_t CAPACITY = 1024;
  std::array<Change, CAPACITY> queue_{};
  std::atomic<std::size_t> written_{0};  // changes queued so far (producer)
  std::atomic<std::size_t> read_{0};     // changes applied so far (consumer)
  SquareWave wave_;                      // consumer only
};

}  // namespace backend
