// sdl_speaker.cpp - the window's PC speaker on SDL's audio device.
#include "backends/sdl_speaker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "backends/quiet_stderr.h"

namespace backend {

namespace {

std::int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void warn() { std::fprintf(stderr, "no audio device (%s): the speaker is silent\n", SDL_GetError()); }

}  // namespace

Speaker::Speaker(bool mute, int volume) : gain_(std::clamp(volume, 0, 100) / 100.0) {
  if (mute) return;
  std::optional<QuietStderr> quiet(std::in_place);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    warn();
    return;
  }
  SDL_AudioSpec want{};
  want.freq = SquareWave::SAMPLE_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = BUFFER_SAMPLES;
  want.callback = &Speaker::fill;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  quiet.reset();
  if (device_ == 0) {
    warn();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

Speaker::~Speaker() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void Speaker::tone(unsigned hz) { timeline_.change(hz, now_ns()); }

// Plays the time span that ended one buffer ago, so that every change asked
// for in it is known and lands at its place within the buffer.
void Speaker::fill(void* userdata, Uint8* stream, int length) {
  auto& self = *static_cast<Speaker*>(userdata);
  const std::int64_t end = now_ns() - BUFFER_NS;
  std::int64_t start = self.played_until_;
  if (start == 0 || end - start > 4 * BUFFER_NS || end <= start) start = end - BUFFER_NS;  // first call, or a gap
  self.timeline_.render(reinterpret_cast<std::int16_t*>(stream), length / static_cast<int>(sizeof(std::int16_t)),
                        start, end, self.gain_);
  self.played_until_ = end;
}

}  // namespace backend
