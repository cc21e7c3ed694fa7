// presenter.cpp - frames for the backend, the --shots pictures and the Alt+S
// hotkey's picture.
#include "platform/services/presenter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>

namespace services {

namespace {

PictureWriter png_writer() {
  return [](const std::string& path, const graph::Framebuffer& frame, std::string* error) {
    return graph::write_png(path, frame, error);
  };
}

}  // namespace

Presenter::Presenter(backend::Backend& backend, std::string shots_dir, std::string title, PictureWriter writer)
    : backend_(backend),
      shots_dir_(std::move(shots_dir)),
      title_(std::move(title)),
      writer_(writer ? std::move(writer) : png_writer()),
      last_present_us_(std::numeric_limits<std::int64_t>::min() / 2) {
  if (const int rate = backend_.refresh_rate(); rate > 0) frame_interval_us_ = 1'000'000 / rate;
}

bool Presenter::changed(const graph::Framebuffer* frame) const {
  return frame != nullptr && (frame != shown_frame_ || frame->version() != shown_version_);
}

std::int64_t Presenter::next_frame_us() const {
  if (frame_interval_us_ == 0 || !changed(graph::screen())) return std::numeric_limits<std::int64_t>::max();
  return last_present_us_ + frame_interval_us_;
}

void Presenter::show_if_due() {
  if (frame_interval_us_ == 0) return;  // nothing is shown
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
  save_picture((std::filesystem::path(shots_dir_) / name).string(), *frame);
}

void Presenter::take_final_shot() {
  if (shots_dir_.empty()) return;
  if (const graph::Framebuffer* frame = graph::last_screen()) {
    save_picture((std::filesystem::path(shots_dir_) / "final.png").string(), *frame);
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
    if (save_picture(path, *frame)) std::cout << "saved " << path << std::endl;
    return;
  }
}

bool Presenter::save_picture(const std::string& path, const graph::Framebuffer& frame) {
  const std::string partial = path + ".part";
  std::string error;
  bool saved = writer_(partial, frame, &error);
  if (saved && std::rename(partial.c_str(), path.c_str()) != 0) {
    saved = false;
    error = std::strerror(errno);
  }
  if (saved) return true;
  std::remove(partial.c_str());
  // The writer names the file it wrote; the reader knows it by its own name.
  if (error.rfind(partial + ": ", 0) == 0) error.erase(0, partial.size() + 2);
  std::cerr << "cannot write " << path << ": " << error << '\n';
  ++pictures_lost_;
  return false;
}

}  // namespace services
