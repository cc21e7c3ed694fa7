// sdl_speaker.h - the window's PC speaker: SDL's audio thread pulls the
// softened square wave (tone.h) from a timeline of tone changes, so that a beep
// shorter than an audio buffer keeps its place and length. Muting and the
// volume act on what the audio thread plays next; the timeline runs on.
// Pausing silences the speaker; resuming sounds the tone of the moment again.
//
// Once nothing has been heard for a second (no tone, muted or paused), the
// audio thread is held out of the device until the next sound, so an idle
// program does not wake it a hundred times a second to feed silence.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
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

  // False once opening the audio device failed.
  bool has_device() const { return !tried_ || device_ != 0; }
  bool muted() const { return muted_; }
  void set_muted(bool muted);
  int volume() const { return volume_; }
  // Clamped to 0..100.
  void set_volume(int volume);
  void set_paused(bool paused);

  // Holds the audio thread once nothing has been heard for a second; call it at every wake-up.
  void check_idle();
  // When check_idle() has something to do next (time_point::max(): nothing).
  std::chrono::steady_clock::time_point next_idle_check() const;

 private:
  static constexpr int BUFFER_SAMPLES = 512;
  static constexpr std::int64_t BUFFER_NS = std::int64_t{BUFFER_SAMPLES} * 1'000'000'000 / SquareWave::SAMPLE_RATE;

  void open_device();
  bool audible() const { return hz_ != 0 && !muted_ && !paused_; }
  // The tone, or whether it is heard, changed now.
  void changed();
  // Lets a held audio thread feed the device again.
  void release();
  static void fill(void* userdata, Uint8* stream, int length);

  std::atomic<bool> muted_;
  std::atomic<int> volume_;
  bool tried_ = false;  // to open the device
  bool paused_ = false;
  unsigned hz_ = 0;     // the tone asked for last
  SDL_AudioDeviceID device_ = 0;
  bool holding_ = false;  // the audio device is locked: its thread waits
  std::int64_t silent_since_ns_ = 0;  // 0: something is heard
  ToneTimeline timeline_;
  std::int64_t played_until_ = 0;  // audio thread only
};

}  // namespace backend
