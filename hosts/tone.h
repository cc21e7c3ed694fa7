// tone.h - the speaker's sound: a square wave softened by a low-pass filter, so
// its edges do not hurt, and faded in and out instead of clicking. Shared by the
// window's audio device and the WAV writer of the services.
#pragma once

namespace hosts {

class SquareWave {
 public:
  static constexpr int SAMPLE_RATE = 44100;
  // Peak level of the softened wave at full volume, as a fraction of full scale.
  static constexpr double PEAK = 0.3;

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

}  // namespace hosts
