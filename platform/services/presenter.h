// presenter.h - what the services show and save of the screen: frames for the
// backend (only when the screen changed, at most once per display refresh),
// the --shots pictures (one per key read, final.png at the end) and the Alt+S
// hotkey's picture in the current folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace services {

// Creates the --shots folder if need be; throws host::UsageError when it cannot
// be written to.
void check_shots_folder(const std::string& dir);

class Presenter {
 public:
  // shots_dir empty: no shots. The title names the Alt+S pictures.
  Presenter(backend::Backend& backend, std::string shots_dir, std::string title);

  // Shows the screen when it changed and a frame is due.
  void show_if_due();
  // Backend time at which the changed screen is due to be shown; INT64_MAX when
  // it is unchanged or nothing is shown.
  std::int64_t next_frame_us() const;
  // Backend microseconds between two frames; 0 when the backend shows nothing.
  std::int64_t frame_interval_us() const { return frame_interval_us_; }
  // Graphics opened (open = true) or closed.
  void mode_changed(bool open);
  // While hidden no frame is shown; once shown again the screen appears as it
  // then is.
  void hide(bool hidden) { hidden_ = hidden; }

  // --shots: the screen at a key read, as the next numbered picture.
  void take_shot();
  // --shots: the screen as at-MS.png, for --shot-at MS.
  void take_timed_shot(std::int64_t ms);
  // --shots: the last screen as final.png.
  void take_final_shot();
  // Alt+S: the last screen as TITLE-NNNN.png in the current folder.
  void save_screen();

 private:
  // The open screen is not the one last shown, or has changed since.
  bool changed(const graph::Framebuffer* frame) const;

  backend::Backend& backend_;
  std::string shots_dir_;
  std::string title_;
  int shots_taken_ = 0;
  bool hidden_ = false;
  std::int64_t frame_interval_us_ = 0;
  std::vector<std::uint32_t> rgba_;  // the screen converted for the backend
  const graph::Framebuffer* shown_frame_ = nullptr;
  std::uint64_t shown_version_ = 0;
  std::int64_t last_present_us_;  // backend time
};

}  // namespace services
