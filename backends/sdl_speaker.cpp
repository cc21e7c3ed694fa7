// sdl_speaker.cpp - the window's PC speaker on SDL's audio device.
#include "backends/sdl_speaker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "backends/quiet_stderr.h"
#include "backends/sdl_library.h"

namespace backend {

namespace {

// How long nothing is heard before the audio thread is held.
constexpr std::int64_t IDLE_NS = 1'000'000'000;

std::int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void warn() { std::fprintf(stderr, "no audio device (%s): the speaker is silent\n", sdl().GetError()); }

}  // namespace

Speaker::Speaker(bool mute, int volume) : muted_(mute), volume_(std::clamp(volume, 0, 100)) {
  silent_since_ns_ = now_ns();
  if (!mute) open_device();
}

void Speaker::set_muted(bool muted) {
  muted_ = muted;
  if (!muted) open_device();
  changed();
}

void Speaker::set_volume(int volume) { volume_ = std::clamp(volume, 0, 100); }

void Speaker::open_device() {
  if (tried_) return;
  tried_ = true;
  std::optional<QuietStderr> quiet(std::in_place);
  if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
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
  device_ = sdl().OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  quiet.reset();
  if (device_ == 0) {
    warn();
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  timeline_.change(paused_ ? 0 : hz_, now_ns());  // the tone asked for before the device was open
  sdl().PauseAudioDevice(device_, 0);
}

Speaker::~Speaker() {
  if (device_ == 0) return;
  release();
  sdl().CloseAudioDevice(device_);
  sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

void Speaker::tone(unsigned hz) {
  hz_ = hz;
  changed();
}

void Speaker::set_paused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  changed();
}

void Speaker::changed() {
  // Without a device nothing plays the timeline, which would fill up.
  if (device_ == 0) return;
  if (audible()) {
    silent_since_ns_ = 0;
    release();
  } else if (silent_since_ns_ == 0) {
    silent_since_ns_ = now_ns();
  }
  // A held audio thread plays nothing: it gets the tone of the moment when released.
  if (!holding_) timeline_.change(paused_ ? 0 : hz_, now_ns());
}

void Speaker::release() {
  if (!holding_) return;
  holding_ = false;
  sdl().UnlockAudioDevice(device_);
}

void Speaker::check_idle() {
  if (holding_ || device_ == 0 || audible() || now_ns() < silent_since_ns_ + IDLE_NS) return;
  // The audio thread takes this lock around every buffer it fills: it waits here.
  sdl().LockAudioDevice(device_);
  holding_ = true;
}

std::chrono::steady_clock::time_point Speaker::next_idle_check() const {
  if (holding_ || device_ == 0 || audible()) return std::chrono::steady_clock::time_point::max();
  return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(silent_since_ns_ + IDLE_NS));
}

// Plays the time span that ended one buffer ago, so that every change asked
// for in it is known and lands at its place within the buffer.
void Speaker::fill(void* userdata, Uint8* stream, int length) {
  auto& self = *static_cast<Speaker*>(userdata);
  const std::int64_t end = now_ns() - BUFFER_NS;
  std::int64_t start = self.played_until_;
  if (start == 0 || end - start > 4 * BUFFER_NS || end <= start) start = end - BUFFER_NS;  // first call, or a gap
  const double gain = self.muted_ ? 0.0 : self.volume_ / 100.0;
  self.timeline_.render(reinterpret_cast<std::int16_t*>(stream), length / static_cast<int>(sizeof(std::int16_t)),
                        start, end, gain);
  self.played_until_ = end;
}

}  // namespace backend
