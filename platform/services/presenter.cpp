// presenter.cpp - frames for the backend, the --shots and --svg pictures and
// the Alt+S and Alt+V hotkeys' pictures. A picture that cannot be written is
// told on stderr (and a hotkey's in the backend's status too), and the program
// goes on.
#include "platform/services/presenter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>

#include "platform/graph/svg.h"
#include "platform/host.h"
#include "platform/services/frame_diff.h"
#include "platform/services/outputs.h"

namespace services {

namespace {

// Serves both as "no change pending" in pending_since_us_ and as "no frame due" from
// next_frame_us. Being the largest value, it drops out when Runtime::pump takes the earliest of
// its deadlines.
constexpr std::int64_t NEVER = std::numeric_limits<std::int64_t>::max();

PictureWriter png_writer() {
  return [](std::FILE* file, const graph::Framebuffer& frame, std::string* error) {
    return graph::write_png(file, frame, error);
  };
}

}  // namespace

// last_present_us_ starts far in the past, so the refresh interval never holds back the first
// frame.
Presenter::Presenter(backend::Backend& backend, std::string shots_dir, std::string title, PictureWriter writer)
    : backend_(backend),
      shots_dir_(std::move(shots_dir)),
      title_(std::move(title)),
      writer_(writer ? std::move(writer) : png_writer()),
      last_present_us_(std::numeric_limits<std::int64_t>::min() / 2),
      pending_since_us_(NEVER) {
  // A rate of 60 gives 16666 us. Without a positive rate the interval stays 0, which turns off
  // showing frames but not saving pictures.
  if (const int rate = backend_.refresh_rate(); rate > 0) frame_interval_us_ = 1'000'000 / rate;
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    const graph::Rgb c = graph::VGA_PALETTE[i];
    palette_[i] = 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
  }
}

// The version alone would not do: another framebuffer may carry the same number, so the address is
// compared too.
bool Presenter::changed(const graph::Framebuffer* frame) const {
  return frame != nullptr && (frame != shown_frame_ || frame->version() != shown_version_);
}

// With the last frame at 100000 us, an interval of 16666 and a change first seen at 110000, the
// frame is due at 116666 in a wait or while paced, but at max(116666, 160000) = 160000 at an
// unpaced call.
std::int64_t Presenter::next_frame_us() const {
  if (frame_interval_us_ == 0 || hidden_ || moment_ == Moment::drawing || !changed(graph::screen())) return NEVER;
  const std::int64_t next_refresh = last_present_us_ + frame_interval_us_;
  if (moment_ == Moment::wait || paced_) return next_refresh;
  const std::int64_t seen = pending_since_us_ == NEVER ? backend_.now_us() : pending_since_us_;
  return std::max(next_refresh, seen + PENDING_LIMIT_US);
}

void Presenter::show_if_due() {
  if (frame_interval_us_ == 0 || hidden_) return;  // nothing is shown
  const graph::Framebuffer* frame = graph::screen();
  if (!changed(frame)) return;
  const std::int64_t now = backend_.now_us();
  // Must be noted before next_frame_us is asked, which would otherwise count the limit from now at
  // every call and never find an unpaced change due.
  if (pending_since_us_ == NEVER) pending_since_us_ = now;
  if (now < next_frame_us()) return;
  // A change that left the pixels alike sends nothing and so does not use up the refresh, yet it
  // is no longer pending.
  if (present(*frame)) last_present_us_ = now;
  pending_since_us_ = NEVER;
}

// Compares palette indices with those last shown to find the changed rectangle; a different frame
// or size is taken whole.
bool Presenter::present(const graph::Framebuffer& frame) {
  const int width = frame.width(), height = frame.height();
  const auto count = static_cast<std::size_t>(width) * height;
  backend::Rect part{0, 0, width, height};
  if (&frame == shown_frame_ && shown_.size() == count) {
    part = changed_rect(shown_.data(), frame.data(), width, height);
  } else {
    shown_.resize(count);
    rgba_.resize(count);
  }
  // Recorded even when no pixel differs, so that the same version is not compared again.
  shown_frame_ = &frame;
  shown_version_ = frame.version();
  for (int y = part.y; y < part.y + part.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * width;
    for (std::size_t at = row + part.x; at < row + part.x + part.width; ++at) {
      shown_[at] = frame.data()[at];
      // The mask keeps the index inside the 16 palette entries.
      rgba_[at] = palette_[shown_[at] & 0x0F];
    }
  }
  // Drawing that changed no pixel (a sprite put on and taken off) shows nothing.
  if (part.empty()) return false;
  // The buffer is the full frame: pixels outside the part keep their earlier conversion, which is
  // still right.
  backend_.present({rgba_.data(), width, height, part});
  return true;
}

void Presenter::mode_changed(bool open) {
  // Forces a whole repaint, even if the next screen has the same address and version.
  shown_frame_ = nullptr;
  if (!open) backend_.show_text_mode();
}

void Presenter::save_svg_to(std::string dir) {
  svg_dir_ = std::move(dir);
  graph::record_svg(true);
}

void Presenter::take_shot() {
  const graph::Framebuffer* frame = graph::screen();
  if ((shots_dir_.empty() && svg_dir_.empty()) || frame == nullptr) return;
  // Counted once for both formats, so 0003.png and 0003.svg belong to the same key read; a failed
  // write still uses its number.
  ++shots_taken_;
  if (!shots_dir_.empty()) {
    save_picture((std::filesystem::path(shots_dir_) / numbered_shot_name(shots_taken_)).string(), *frame);
  }
  if (!svg_dir_.empty()) {
    save_svg((std::filesystem::path(svg_dir_) / numbered_shot_name(shots_taken_, SVG_EXTENSION)).string(), *frame);
  }
}

// Leaves shots_taken_ alone, so timed pictures make no gaps in the numbered ones.
void Presenter::take_timed_shot(std::int64_t ms) {
  if (const graph::Framebuffer* frame = graph::last_screen()) {
    save_picture((std::filesystem::path(shots_dir_) / timed_shot_name(ms)).string(), *frame);
  }
}

void Presenter::take_final_shot() {
  // The last screen, not the open one: Runtime::readkey, for one, closes graphics before ending
  // the program.
  const graph::Framebuffer* frame = graph::last_screen();
  if (frame == nullptr) return;
  if (!shots_dir_.empty()) save_picture((std::filesystem::path(shots_dir_) / final_shot_name()).string(), *frame);
  if (!svg_dir_.empty()) save_svg((std::filesystem::path(svg_dir_) / final_shot_name(SVG_EXTENSION)).string(), *frame);
}

void Presenter::save_screen(bool as_svg) {
  const graph::Framebuffer* frame = graph::last_screen();
  if (frame == nullptr) {
    backend_.show_status("nothing to save yet");
    return;
  }
  std::string stem = title_;
  // A title "My Game" gives my-game-0001.png. The unsigned char parameter matters, as isalnum and
  // tolower are undefined for negative values.
  std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return std::isalnum(c) ? std::tolower(c) : '-'; });
  const std::string_view extension = as_svg ? SVG_EXTENSION : PNG_EXTENSION;
  // Takes the lowest free number: with 0001 and 0003 present it writes 0002. Only one write is
  // tried, and its failure is reported without moving on to another number.
  for (int n = 1; n < 10000; ++n) {
    const std::string path = stem + "-" + numbered_shot_name(n, extension);
    if (std::filesystem::exists(path)) continue;
    std::string why;
    if (as_svg ? save_svg(path, *frame, &why) : save_picture(path, *frame, &why)) {
      std::cout << "saved " << path << std::endl;
      backend_.show_status("saved " + path);
      backend_.offer_file(path);
    } else {
      backend_.show_status("cannot save " + path + ": " + why);
    }
    return;
  }
  backend_.show_status("cannot save: " + stem + "-" + numbered_shot_name(1, extension) + " to -" +
                       numbered_shot_name(9999, extension) + " all exist");
}

// The frame is passed on only to fit PictureWriter; what is written depends on recording having
// been turned on before the drawing.
bool Presenter::save_svg(const std::string& path, const graph::Framebuffer& frame, std::string* why) {
  const PictureWriter svg_writer = [this](std::FILE* file, const graph::Framebuffer&, std::string* error) {
    return graph::write_svg(file, title_, error);  // the recording of the screen, not its pixels alone
  };
  return save_picture(path, frame, why, svg_writer);
}

bool Presenter::save_picture(const std::string& path, const graph::Framebuffer& frame, std::string* why,
                             const PictureWriter& writer) {
  std::string error;
  // An empty writer, the default argument, selects the presenter's own.
  const PictureWriter& chosen = writer ? writer : writer_;
  const auto write = [&](std::FILE* file, std::string* reason) { return chosen(file, frame, reason); };
  if (write_whole_file(path, write, &error)) return true;
  std::cerr << "cannot write " << path << ": " << error << '\n';
  if (why) *why = error;
  // Runtime::finish reads this count and calls output_lost when it is above zero, so a failed
  // hotkey picture counts as well.
  ++pictures_lost_;
  return false;
}

}  // namespace services
