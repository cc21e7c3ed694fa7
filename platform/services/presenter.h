// presenter.h - what the services show and save of the screen: frames for the
// backend (only when the screen changed, at most once per display refresh),
// the --shots pictures (one per key read, final.png at the end) and the Alt+S
// hotkey's picture in the current folder.
//
// A picture is written under a temporary name (NAME.part) and renamed once it
// is complete, so a picture of that name is always whole. One that cannot be
// written is told on stderr, its partial file removed, and the program goes
// on; pictures_lost() counts them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace services {

// Writes a picture of the frame to the path; false with the reason in *error.
using PictureWriter = std::function<bool(const std::string& path, const graph::Framebuffer& frame, std::string* error)>;

class Presenter {
 public:
  // shots_dir (an existing folder; empty: no shots) and the title, which names
  // the Alt+S pictures; pictures are written as PNG unless another writer is given.
  Presenter(backend::Backend& backend, std::string shots_dir, std::string title, PictureWriter writer = {});

  // Shows the screen when it changed and a frame is due.
  void show_if_due();
  // Backend time at which the changed screen is due to be shown; INT64_MAX when
  // it is unchanged or nothing is shown.
  std::int64_t next_frame_us() const;
  // Backend microseconds between two frames; 0 when the backend shows nothing.
  std::int64_t frame_interval_us() const { return frame_interval_us_; }
  // Graphics opened (open = true) or closed.
  void mode_changed(bool open);

  // --shots: the screen at a key read, as the next numbered picture.
  void take_shot();
  // --shots: the last screen as final.png.
  void take_final_shot();
  // Alt+S: the last screen as TITLE-NNNN.png in the current folder.
  void save_screen();
  // Pictures that could not be written.
  int pictures_lost() const { return pictures_lost_; }

 private:
  // Writes the picture through a temporary name; false (told) when it cannot.
  bool save_picture(const std::string& path, const graph::Framebuffer& frame);
  // The open screen is not the one last shown, or has changed since.
  bool changed(const graph::Framebuffer* frame) const;

  backend::Backend& backend_;
  std::string shots_dir_;
  std::string title_;
  PictureWriter writer_;
  int shots_taken_ = 0;
  int pictures_lost_ = 0;
  std::int64_t frame_interval_us_ = 0;
  std::vector<std::uint32_t> rgba_;  // the screen converted for the backend
  const graph::Framebuffer* shown_frame_ = nullptr;
  std::uint64_t shown_version_ = 0;
  std::int64_t last_present_us_;  // backend time
};

}  // namespace services
