// presenter.h - what the services show and save of the screen: frames for the
// backend (only when the screen changed, at most once per display refresh, and
// only where the picture is whole), the --shots and --svg pictures (one per
// key read, final.png and final.svg at the end) and the Alt+S and Alt+V
// hotkeys' pictures in the current folder.
//
// When a frame is due: at the program's waits, at the next display refresh. At
// its other calls, at the next refresh too while the speed model is holding its
// drawing back (paced): a figure drawn and erased between two waits then
// flashes for a refresh, as it did on a PC that drew straight to the screen.
// Otherwise only once the change has waited PENDING_LIMIT_US, since a program
// that draws without being held back may be in the middle of something there.
//
// A picture is written under a temporary name (NAME.part, outputs.h) and
// renamed once it is complete, so a picture of that name is always whole. One
// that cannot be written is told on stderr, its partial file removed, and the
// program goes on; pictures_lost() counts them.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "backends/backend.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace services {

// Writes a picture of the frame into the stream; false with the reason in *error.
using PictureWriter = std::function<bool(std::FILE* file, const graph::Framebuffer& frame, std::string* error)>;

class Presenter {
 public:
  // What the program is doing, which decides whether its picture may be shown.
  // At its waits and key reads the picture is whole: a changed screen is shown
  // at the next refresh. At its other calls (a zero delay between two turtle
  // steps, a flush) the picture is whole between two library calls, but it may
  // be in the middle of something, such as a sprite taken off to look under it
  // and put back at once: a change is shown there at the next refresh only
  // while the program is paced (paced()), else once it has waited
  // PENDING_LIMIT_US. In the middle of a drawing call it is never shown.
  enum class Moment { drawing, call, wait };
  static constexpr std::int64_t PENDING_LIMIT_US = 50'000;

  // shots_dir (an existing folder; empty: no shots) and the title, which names
  // the Alt+S pictures; pictures are written as PNG unless another writer is given.
  Presenter(backend::Backend& backend, std::string shots_dir, std::string title, PictureWriter writer = {});

  // A wait ends the pacing that paced() told of.
  void set_moment(Moment moment) {
    moment_ = moment;
    if (moment == Moment::wait) paced_ = false;
  }
  // The speed model has just held the program back in a drawing call: its
  // drawing takes a person's time, so until its next wait what it draws is
  // shown at its calls at every refresh. A look under a sprite between two
  // waits (the robot's probe) draws too little to be held back: there the
  // PENDING_LIMIT_US rule holds.
  void paced() { paced_ = true; }

  // Shows the screen when it changed and a frame is due: only the part that changed.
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

  // --svg: the pictures of take_shot and take_final_shot are also saved as SVG
  // in the folder (an existing one); drawing is recorded from now on.
  void save_svg_to(std::string dir);

  // --shots, --svg: the screen at a key read, as the next numbered picture.
  void take_shot();
  // --shots: the screen as at-MS.png, for --shot-at MS.
  void take_timed_shot(std::int64_t ms);
  // --shots, --svg: the last screen as final.png, final.svg.
  void take_final_shot();
  // Alt+S: the last screen as TITLE-NNNN.png in the current folder (Alt+V:
  // TITLE-NNNN.svg); the backend tells how it went.
  void save_screen(bool as_svg = false);
  // Pictures that could not be written.
  int pictures_lost() const { return pictures_lost_; }

 private:
  // Writes the picture through its partial file with the writer (the
  // presenter's own unless another is given); false (told, and the reason in
  // why) when it cannot.
  bool save_picture(const std::string& path, const graph::Framebuffer& frame, std::string* why = nullptr,
                    const PictureWriter& writer = {});
  // The SVG picture of the screen the frame shows, from the drawing recorded,
  // written as save_picture writes its PNG.
  bool save_svg(const std::string& path, const graph::Framebuffer& frame, std::string* why = nullptr);
  // The open screen is not the one last shown, or has been drawn on since.
  bool changed(const graph::Framebuffer* frame) const;
  // Converts the changed part of the frame and gives it to the backend; false when no pixel changed.
  bool present(const graph::Framebuffer& frame);

  backend::Backend& backend_;
  std::string shots_dir_;
  std::string svg_dir_;
  std::string title_;
  PictureWriter writer_;
  int shots_taken_ = 0;
  bool hidden_ = false;
  int pictures_lost_ = 0;
  std::int64_t frame_interval_us_ = 0;
  Moment moment_ = Moment::wait;
  bool paced_ = false;  // held back by the speed model since the last wait
  std::vector<std::uint8_t> shown_;  // the screen's pixels as last shown
  std::vector<std::uint32_t> rgba_;  // the same, converted for the backend
  std::array<std::uint32_t, 16> palette_{};  // colour numbers to 0xAARRGGBB
  const graph::Framebuffer* shown_frame_ = nullptr;
  std::uint64_t shown_version_ = 0;
  std::int64_t last_present_us_;  // backend time
  std::int64_t pending_since_us_;  // backend time the unshown change was first seen; INT64_MAX: none
};

}  // namespace services
