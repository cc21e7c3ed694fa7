// presenter.cpp - frames for the backend, the --shots pictures and the Alt+S
// hotkey's picture. A picture that cannot be written is told on stderr and the
// program goes on.
#include "platform/services/presenter.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>

#include "platform/host.h"

namespace services {

namespace {

bool write_picture(const std::string& path, const graph::Framebuffer& frame) {
  std::string error;
  if (graph::write_png(path, frame, &error)) return true;
  std::cerr << "cannot write " << path << ": " << error << '\n';
  return false;
}

}  // namespace

void check_shots_folder(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) throw host::UsageError("--shots: cannot create the folder \"" + dir + "\": " + error.message());
  if (!std::filesystem::is_directory(dir) || access(dir.c_str(), W_OK) != 0) {
    throw host::UsageError("--shots: cannot write to the folder \"" + dir + "\"");
  }
}

Presenter::Presenter(backend::Backend& backend, std::string shots_dir, std::string title)
    : backend_(backend),
      shots_dir_(std::move(shots_dir)),
      title_(std::move(title)),
      last_present_us_(std::numeric_limits<std::int64_t>::min() / 2) {
  if (const int rate = backend_.refresh_rate(); rate > 0) frame_interval_us_ = 1'000'000 / rate;
}

bool Presenter::changed(const graph::Framebuffer* frame) const {
  return frame != nullptr && (frame != shown_frame_ || frame->version() != shown_version_);
}

std::int64_t Presenter::next_frame_us() const {
  if (frame_interval_us_ == 0 || hidden_ || !changed(graph::screen())) return std::numeric_limits<std::int64_t>::max();
  return last_present_us_ + frame_interval_us_;
}

void Presenter::show_if_due() {
  if (frame_interval_us_ == 0 || hidden_) return;  // nothing is shown
  const graph::Framebuffer* frame = graph::screen();
  if (!changed(frame)) return;
  const std::int64_t now = backend_.now_us();
  if (now - last_present_us_ < frame_interval_us_) return;
  rgba_.resize(static_cast<std::size_t>(frame->width()) * frame->height());
  graph::to_rgba(*frame, rgba_);
  backend_.present({rgba_.data(), frame->width(), frame->height()});
  shown_frame_ = frame;
  shown_version_ = frame->version();
  last_present_us_ = now;
}

void Presenter::mode_changed(bool open) {
  shown_frame_ = nullptr;
  if (!open) backend_.show_text_mode();
}

void Presenter::take_shot() {
  const graph::Framebuffer* frame = graph::screen();
  if (shots_dir_.empty() || frame == nullptr) return;
  char name[16];
  std::snprintf(name, sizeof name, "%04d.png", ++shots_taken_);
  write_picture((std::filesystem::path(shots_dir_) / name).string(), *frame);
}

void Presenter::take_timed_shot(std::int64_t ms) {
  if (const graph::Framebuffer* frame = graph::last_screen()) {
    write_picture((std::filesystem::path(shots_dir_) / ("at-" + std::to_string(ms) + ".png")).string(), *frame);
  }
}

void Presenter::take_final_shot() {
  if (shots_dir_.empty()) return;
  if (const graph::Framebuffer* frame = graph::last_screen()) {
    write_picture((std::filesystem::path(shots_dir_) / "final.png").string(), *frame);
  }
}

void Presenter::save_screen() {
  const graph::Framebuffer* frame = graph::last_screen();
  if (frame == nullptr) return;
  std::string stem = title_;
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::isalnum(c) ? std::tolower(c) : '-'; });
  for (int n = 1; n < 10000; ++n) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "-%04d.png", n);
    const std::string path = stem + suffix;
    if (std::filesystem::exists(path)) continue;
    if (write_picture(path, *frame)) std::cout << "saved " << path << std::endl;
    return;
  }
}

}  // namespace services
