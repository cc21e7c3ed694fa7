// sdl_speaker.h - the window's PC speaker: SDL's audio thread pulls the
// softened square wave (tone.h) from a timeline of tone changes, so that a beep
// shorter than an audio buffer keeps its place and length.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "backends/tone.h"

namespace backend {

class Speaker {
 public:
  // Opens the default audio device unless muted; without one it warns once on
  // stderr and stays silent. volume: 0..100.
  Speaker(bool mute, int volume);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // The tone becomes hz (0: silence) now.
  void tone(unsigned hz);

 private:
  static constexpr int BUFFER_SAMPLES = 512;
  static constexpr std::int64_t BUFFER_NS = std::int64_t{BUFFER_SAMPLES} * 1'000'000'000 / SquareWave::SAMPLE_RATE;

  static void fill(void* userdata, Uint8* stream, int length);

  double gain_;
  SDL_AudioDeviceID device_ = 0;
  ToneTimeline timeline_;
  std::int64_t played_until_ = 0;  // audio thread only
};

}  // namespace backend
