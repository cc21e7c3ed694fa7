// sdl_speaker.h - the window's PC speaker: SDL's audio thread pulls the
// softened square wave (tone.h) from a timeline of tone changes, so that a beep
// shorter than an audio buffer keeps its place and length. Muting and the
// volume act on what the audio thread plays next; the timeline runs on.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "backends/tone.h"

namespace backend {

class Speaker {
 public:
  // Opens the default audio device unless muted (then at the first unmuting);
  // without one it warns once on stderr and stays silent. volume: 0..100.
  Speaker(bool mute, int volume);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // The tone becomes hz (0: silence) now.
  void tone(unsigned hz);

  bool muted() const { return muted_; }
  void set_muted(bool muted);
  int volume() const { return volume_; }
  // Clamped to 0..100.
  void set_volume(int volume);

 private:
  static constexpr int BUFFER_SAMPLES = 512;
  static constexpr std::int64_t BUFFER_NS = std::int64_t{BUFFER_SAMPLES} * 1'000'000'000 / SquareWave::SAMPLE_RATE;

  void open_device();
  static void fill(void* userdata, Uint8* stream, int length);

  std::atomic<bool> muted_;
  std::atomic<int> volume_;
  bool tried_ = false;  // to open the device
  unsigned hz_ = 0;     // the tone asked for last
  SDL_AudioDeviceID device_ = 0;
  ToneTimeline timeline_;
  std::int64_t played_until_ = 0;  // audio thread only
};

}  // namespace backend
