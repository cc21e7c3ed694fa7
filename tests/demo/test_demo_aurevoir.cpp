// The farewell as the user sees and hears it: the panel that stays alone on the
// screen between rounds, a key that ends the program only once its round is
// over, and the speaker's recording, measured in its zero crossings: the
// whistle falling from 250 Hz to 5 Hz in 1225 ms and the bursts' beeps and
// crackles; and the first round's figures at chosen moments, against what the
// formulas draw. Random rounds repeat with --seed; the rounds that a seed gives
// are drawn here from the documented generator in the order the farewell draws
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "compare.h"
#include "demo_reads.h"
#include "demo_run.h"
#include "documented_random.h"
#include "fresh_screen.h"
#include "turtle_walker.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"

namespace {

using namespace demotest;
namespace fs = std::filesystem;
using test_support::Picture;
using test_support::same_picture;

constexpr int before_chapter = reads_before(9);  // the answer N included

// Keys that answer every read of the chapters before the farewell; once they
// are used up, the farewell ends after its first round.
std::string chapters_before() { return answering(before_chapter, false); }

// ---- The screen between rounds -------------------------------------------------

// The panel, drawn by the graph service on the current context: red face
// (128, 397)-(511, 445) over a blue shadow 6 right and 5 down, a yellow frame
// one pixel inside, and the two lines in light blue; the viewport is the whole
// screen again afterwards.
void draw_panel() {
  graph::setfillstyle(graph::SOLID_FILL, blue);
  graph::bar(134, 402, 517, 450);
  graph::setfillstyle(graph::SOLID_FILL, red);
  graph::bar(128, 397, 511, 445);
  graph::setcolor(yellow);
  graph::rectangle(129, 398, 510, 444);
  graph::setviewport(128, 397, 511, 445, true);
  graph::setcolor(light_blue);
  graph::settextstyle(graph::GOTHIC_FONT, graph::HORIZ_DIR, 4);
  graph::outtextxy(109, 0, "Au revoir...");
  graph::settextstyle(graph::DEFAULT_FONT, graph::HORIZ_DIR, 1);
  graph::outtextxy(13, 34, "Pressez une touche pour terminer ...");
  graph::setviewport(0, 0, graph::getmaxx(), graph::getmaxy(), true);
}

// The panel alone on a black screen.
Picture panel_alone() { return test_support::drawn_alone(draw_panel); }

// ---- The rounds a seed gives ---------------------------------------------------

// The speaker playing hz hertz for ms milliseconds.
struct Note {
  int hz, ms;
};

// The whistle: for j = 50 down to 1, 5j hertz for 50 - j ms.
std::vector<Note> whistle() {
  std::vector<Note> notes;
  for (int j = 50; j >= 1; --j) notes.push_back({5 * j, 50 - j});
  return notes;
}
constexpr double whistle_ms = 1225;

// The beep of ring n (1 to 20): 50 - n hertz for (20 - n) / 2 ms, halves
// away from zero: 49 Hz for 10 ms down to 30 Hz for no time at all.
Note bip(int n) {
  constexpr int ms[20] = {10, 9, 9, 8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0};
  return {50 - n, ms[n - 1]};
}

enum class Burst { rings, rosette, sheaf };

// What the first round of the farewell draws with --seed N, in the order it
// draws: its wait, the star's x, the rising arc, the burst and the burst's own
// numbers. At 640 x 480 the star's x takes Random(256), R Random(26) and A
// Random(10).
struct FirstRound {
  int wait_ms = 0;
  int star_x = 0, arc_radius = 0, arc_angle = 0;
  bool arc_to_the_left = false;
  Burst burst = Burst::rings;
  int rings = 0, mode = 0, colour = 0, lobes = 0;  // rings and rosettes
  bool rays = false;                                // the sheaf: rays, or dots only
  std::vector<int> ray_angle, ray_length, ray_colour;
  std::vector<Note> burst_notes;  // in the order they sound
};

FirstRound first_round(std::uint64_t seed) {
  test_support::DocumentedRandom random(seed);
  FirstRound round;
  round.wait_ms = random.below(300) + 800;
  round.star_x = 192 + random.below(256);
  round.arc_radius = 639 + random.below(26);
  round.arc_angle = random.below(10) + 20;
  round.arc_to_the_left = random.below(2) == 1;
  round.burst = static_cast<Burst>(random.below(3));
  if (round.burst == Burst::sheaf) {
    const int longest = random.below(50) + 70;
    round.rays = random.below(2) != 0;
    for (int k = 0; k < 100; ++k) {
      round.ray_angle.push_back(random.below(360) + 1);
      round.ray_length.push_back(random.below(longest));
    }
    for (int k = 0; k < 100; ++k) {
      const int hz = random.below(30) + 20;
      round.burst_notes.push_back({hz, random.below(10)});
      round.ray_colour.push_back(random.below(15) + 1);
    }
    return round;
  }
  round.rings = random.below(6) + 15;
  if (round.burst == Burst::rosette) round.lobes = random.below(4) + 3;
  round.mode = random.below(round.burst == Burst::rings ? 3 : 4) + 1;
  round.colour = random.below(15) + 1;
  for (int n = 1; n <= round.rings; ++n) round.burst_notes.push_back(bip(n));
  return round;
}

// The first seed from 1 on whose first round is like that.
std::uint64_t seed_where(const std::function<bool(const FirstRound&)>& wanted) {
  for (std::uint64_t seed = 1;; ++seed)
    if (wanted(first_round(seed))) return seed;
}

// ---- The speaker's recording ---------------------------------------------------

constexpr double rate = 44100;  // samples per second
double ms_of(double samples) { return samples * 1000.0 / rate; }

// A stretch of samples with the speaker on: the first loud sample and one past
// the last.
struct Sound {
  std::size_t begin, end;
  double ms() const { return ms_of(static_cast<double>(end - begin)); }
  double start_ms() const { return ms_of(static_cast<double>(begin)); }
};

// A WAV file of 16-bit mono samples as the platform records the speaker.
class Recording {
 public:
  explicit Recording(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> raw{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const auto u16 = [&](std::size_t at) { return static_cast<unsigned>(raw[at] | raw[at + 1] << 8); };
    if (raw.size() < 44 || std::string(raw.begin(), raw.begin() + 4) != "RIFF" || u16(22) != 1 ||
        u16(24) + (u16(26) << 16) != rate || u16(34) != 16) {
      ADD_FAILURE() << path << " is not a 16-bit mono WAV at 44.1 kHz";
      return;
    }
    for (std::size_t at = 44; at + 1 < raw.size(); at += 2) samples_.push_back(static_cast<std::int16_t>(u16(at)));
  }

  double ms() const { return ms_of(static_cast<double>(samples_.size())); }
  const std::vector<std::int16_t>& samples() const { return samples_; }

  // The stretches of sound. A square wave is at full level except for a
  // sample or two at each edge, and falls silent within a few samples, so
  // eight quiet samples in a row mean the speaker is off.
  std::vector<Sound> sounds() const {
    int loudest = 0;
    for (std::int16_t s : samples_) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    const auto loud = [&](std::size_t i) { return 2 * std::abs(static_cast<int>(samples_[i])) >= loudest; };
    constexpr std::size_t quiet_run = 8;
    std::vector<Sound> found;
    for (std::size_t i = 0; i < samples_.size(); ++i) {
      if (!loud(i) || loudest == 0) continue;
      if (!found.empty() && i - found.back().end < quiet_run) {
        found.back().end = i + 1;
      } else {
        found.push_back({i, i + 1});
      }
    }
    return found;
  }

  // Where the wave changes sign inside the sound, in ms from its start,
  // placed between the two samples by linear interpolation.
  std::vector<double> crossings(const Sound& sound) const {
    std::vector<double> at;
    for (std::size_t i = sound.begin + 1; i < sound.end; ++i) {
      const double a = samples_[i - 1], b = samples_[i];
      if ((a > 0) == (b > 0)) continue;
      at.push_back(ms_of(static_cast<double>(i - 1 - sound.begin) + a / (a - b)));
    }
    return at;
  }

 private:
  std::vector<std::int16_t> samples_;
};

// A sound's measured length may be a few samples short where an edge of the
// wave falls right at its start.
constexpr double sound_tolerance_ms = 0.25;

// A run of the demo with its speaker recorded.
struct Heard {
  Run run;
  Recording recording;
};

Heard record(const std::string& name, const std::string& keys, std::vector<std::string> options) {
  const fs::path wav =
      fs::path(TORTEL_BINARY_DIR) / "tests" / "demo" / "runs" / (name + "-" + std::to_string(::getpid()) + ".wav");
  fs::create_directories(wav.parent_path());
  options.insert(options.end(), {"--wav", wav.string()});
  Run run = run_demo(name, keys, options);
  EXPECT_EQ(run.exit_code, 0) << name << ":\n" << run.err;
  Recording recording(wav);
  fs::remove(wav);
  return {std::move(run), std::move(recording)};
}

// A key script that answers the chapters before this one and presses one more
// key ms after the last answer.
std::string key_after(double ms) {
  return chapters_before() + "{WAIT " + std::to_string(std::lround(ms)) + "}x";
}

// Drawing five times slower than a PC of the time leaves a silence between
// notes that are separated by drawing, so each shows as a sound of its own.
const std::vector<std::string> slow_drawing{"--speed", "0.2"};

// A sign change of the wave: when, and the frequency playing then.
struct Crossing {
  double ms, hz;
};

// The sign changes of a square wave playing the notes back to back, given its
// first change at first_ms: each note moves the phase on by hz * ms / 1000
// cycles, and the sign changes every half cycle.
std::vector<Crossing> predicted_crossings(const std::vector<Note>& notes, double first_ms) {
  double first_phase = 0, start = 0;
  for (const Note& note : notes) {
    first_phase += note.hz * std::clamp(first_ms - start, 0.0, static_cast<double>(note.ms)) / 1000.0;
    start += note.ms;
  }
  std::vector<Crossing> at;
  double phase = -first_phase;  // 0 at the first change
  start = 0;
  for (const Note& note : notes) {
    const double end_phase = phase + note.hz * note.ms / 1000.0;
    for (double half = std::ceil(phase * 2 - 1e-9) / 2; half < end_phase; half += 0.5)
      at.push_back({start + (half - phase) * 1000.0 / note.hz, static_cast<double>(note.hz)});
    phase = end_phase;
    start += note.ms;
  }
  return at;
}

// How far a measured sign change may lie from its prediction: the wave's
// edges fall on whole samples and lag a sample or two (0.1 ms), and each note
// starts on a whole sample, which shifts the phase by a little of a cycle.
double crossing_tolerance_ms(double hz) { return 0.1 + 0.01 * 1000.0 / hz; }

// Checks the sign changes of a sound against those of the notes.
void expect_crossings_of(const Recording& recording, const Sound& sound, const std::vector<Note>& notes) {
  const std::vector<double> measured = recording.crossings(sound);
  ASSERT_GE(measured.size(), 2u);
  const std::vector<Crossing> predicted = predicted_crossings(notes, measured.front());
  // A change predicted just before the end may fall just after it.
  const auto inside = std::count_if(predicted.begin(), predicted.end(), [&](const Crossing& c) {
    return c.ms < sound.ms() - crossing_tolerance_ms(c.hz);
  });
  EXPECT_GE(static_cast<long>(measured.size()), inside);
  EXPECT_LE(measured.size(), predicted.size());
  for (std::size_t k = 0; k < std::min(measured.size(), predicted.size()); ++k)
    ASSERT_NEAR(measured[k], predicted[k].ms, crossing_tolerance_ms(predicted[k].hz))
        << "sign change " << k << " of " << predicted.size() << ", at " << predicted[k].hz << " Hz";
}

// ---- Tests ---------------------------------------------------------------------

TEST(Farewell, ThePanelAloneRemainsAfterARound) {
  // The key script is used up: the farewell ends after its first round.
  const auto run = run_demo("aurevoir", chapters_before(), {"--seed", "1"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.key_reads(), before_chapter) << "the farewell reads no key";
  const Picture panel = panel_alone();
  // The Gothic title stands over the panel's top half, the invitation is one
  // line of the 8 x 8 font from (141, 431).
  EXPECT_GT(count(panel, light_blue, {130, 399, 509, 430}), 300);
  EXPECT_GT(count(panel, light_blue, {141, 431, 428, 438}), 150);
  EXPECT_TRUE(same_picture(run.final_shot(), panel));
}

// The chapters before the farewell end at their last key read: a run whose
// keys stop one short ends there, and its recording lasts until that moment.
double farewell_start_ms() {
  static const double start = [] {
    std::string keys = chapters_before();
    keys.pop_back();
    return record("before-farewell", keys, {}).recording.ms();
  }();
  return start;
}

TEST(FarewellRounds, TheFirstRoundWaitsItsDrawnTimeThenWhistles) {
  constexpr std::uint64_t seed = 7;
  const FirstRound round = first_round(seed);
  const Heard heard = record("first-whistle", chapters_before(), {"--seed", std::to_string(seed)});
  const auto sounds = heard.recording.sounds();
  ASSERT_EQ(sounds.size(), 1u) << "one round, its sounds back to back at full speed";
  EXPECT_NEAR(sounds[0].start_ms() - farewell_start_ms(), round.wait_ms, 0.05);
  EXPECT_GT(sounds[0].ms(), whistle_ms + 50) << "the burst sounds after the whistle";
}

TEST(FarewellRounds, AKeyEndsTheProgramOnlyWhenItsRoundIsOver) {
  constexpr std::uint64_t seed = 3;
  const std::vector<std::string> options{"--seed", std::to_string(seed)};
  // Without a key for half a minute: several rounds, one sound each.
  const Heard reference = record("rounds", key_after(30000), options);
  const auto whistles = reference.recording.sounds();
  ASSERT_GE(whistles.size(), 4u);

  const struct {
    const char* when;
    int round;              // 1-based
    double after_whistle;   // ms from the start of that round's whistle
  } cases[] = {
      {"while round 2 waits", 2, -300},
      {"during round 2's whistle", 2, 600},
      {"during round 3's burst", 3, whistle_ms + 40},
  };
  const Picture panel = panel_alone();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    const double key_ms = whistles[c.round - 1].start_ms() + c.after_whistle;
    const Heard heard = record("key-" + std::to_string(&c - cases), key_after(key_ms - farewell_start_ms()), options);
    const auto sounds = heard.recording.sounds();
    EXPECT_EQ(heard.run.key_reads(), before_chapter) << "the key is left unread";
    ASSERT_EQ(sounds.size(), static_cast<std::size_t>(c.round)) << "the program ends after the key's round";
    EXPECT_NEAR(sounds.back().ms(), whistles[c.round - 1].ms(), 0.05) << "that round sounded in full";
    EXPECT_GT(heard.recording.ms(), ms_of(static_cast<double>(sounds.back().end)) + 20) << "its figure was erased";
    EXPECT_TRUE(same_picture(heard.run.final_shot(), panel)) << "every figure erased";
  }
}

TEST(FarewellRounds, TheSameSeedRepeatsTheSameRounds) {
  const auto sounds_with = [](const std::string& name, std::uint64_t seed) {
    return record(name, key_after(20000), {"--seed", std::to_string(seed)}).recording.samples();
  };
  const auto first = sounds_with("seed-5", 5);
  EXPECT_TRUE(first == sounds_with("seed-5-again", 5));
  EXPECT_FALSE(first == sounds_with("seed-6", 6));
}

TEST(FarewellRounds, RoundsDifferFromEachOther) {
  const Heard heard = record("varied-rounds", key_after(30000), {"--seed", "9"});
  const auto sounds = heard.recording.sounds();
  ASSERT_GE(sounds.size(), 4u);
  std::vector<double> gaps, lengths;
  for (std::size_t k = 0; k < sounds.size(); ++k) {
    lengths.push_back(sounds[k].ms());
    if (k > 0) gaps.push_back(sounds[k].start_ms() - ms_of(static_cast<double>(sounds[k - 1].end)));
  }
  std::sort(lengths.begin(), lengths.end());
  std::sort(gaps.begin(), gaps.end());
  EXPECT_NE(lengths.front(), lengths.back());
  EXPECT_NE(gaps.front(), gaps.back());
}

TEST(FarewellRounds, MuteStillRecordsTheSameSpeaker) {
  // --mute silences the window's sound; the recording is of what the program
  // asks of the speaker, so it is the same.
  const std::vector<std::string> seed{"--seed", "2"};
  std::vector<std::string> muted = seed;
  muted.push_back("--mute");
  const auto heard = record("loud", chapters_before(), seed).recording.samples();
  EXPECT_FALSE(heard.empty());
  EXPECT_TRUE(heard == record("muted", chapters_before(), muted).recording.samples());
}

TEST(FarewellSound, TheWhistleFallsFrom250To5HzInFiftyStepsOver1225Ms) {
  const Heard heard = record("whistle", chapters_before(), {"--seed", "1", "--speed", "0.2"});
  const auto sounds = heard.recording.sounds();
  ASSERT_GE(sounds.size(), 2u);
  const Sound& sound = sounds.front();
  EXPECT_NEAR(sound.ms(), whistle_ms, sound_tolerance_ms) << "the first sound is the whistle alone";

  // Its frequency over time, note by note, from the sign changes inside each
  // note that holds two half periods or more: the notes from about 215 Hz
  // down to 30 Hz. (The first, 250 Hz, lasts 0 ms and is never heard.)
  const std::vector<double> crossings = heard.recording.crossings(sound);
  const std::vector<Note> notes = whistle();
  double start = 0;
  int measured = 0;
  for (std::size_t k = 0; k < notes.size(); ++k) {
    const Note& note = notes[k];
    std::vector<double> inside;
    const double margin = crossing_tolerance_ms(note.hz);
    for (double t : crossings)
      if (t > start + margin && t < start + note.ms - margin) inside.push_back(t);
    start += note.ms;
    if (inside.size() < 3) continue;
    const double hz = (inside.size() - 1) / 2.0 * 1000.0 / (inside.back() - inside.front());
    // Within 1%: half the distance to the next step at the top of the scale.
    EXPECT_NEAR(hz, note.hz, note.hz * 0.01) << "note " << k + 1 << " at " << start - note.ms << " ms";
    ++measured;
  }
  EXPECT_GE(measured, 35);
  // All of them, the short high notes and the long low ones too, in the sign
  // changes of the whole whistle.
  expect_crossings_of(heard.recording, sound, notes);
}

TEST(FarewellSound, BurstsSoundAsTheyAreDrawn) {
  const struct {
    const char* burst;
    std::function<bool(const FirstRound&)> wanted;
  } cases[] = {
      {"twenty rings", [](const FirstRound& r) { return r.burst == Burst::rings && r.rings == 20; }},
      {"a rosette of twenty rings", [](const FirstRound& r) { return r.burst == Burst::rosette && r.rings == 20; }},
      {"a sheaf of rays", [](const FirstRound& r) { return r.burst == Burst::sheaf; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.burst);
    const std::uint64_t seed = seed_where(c.wanted);
    const FirstRound round = first_round(seed);
    const std::string name = "burst-" + std::to_string(seed);
    const std::vector<std::string> options{"--seed", std::to_string(seed)};

    // Durations: drawn slowly, every note that lasts at all sounds apart.
    std::vector<std::string> slow = options;
    slow.insert(slow.end(), slow_drawing.begin(), slow_drawing.end());
    const Heard apart = record(name + "-slow", chapters_before(), slow);
    std::vector<double> expected_ms{whistle_ms};
    for (const Note& note : round.burst_notes)
      if (note.ms > 0) expected_ms.push_back(note.ms);
    const auto sounds = apart.recording.sounds();
    ASSERT_EQ(sounds.size(), expected_ms.size());
    for (std::size_t k = 0; k < sounds.size(); ++k)
      EXPECT_NEAR(sounds[k].ms(), expected_ms[k], sound_tolerance_ms) << "sound " << k;

    // Frequencies: at full speed the notes follow each other without a break,
    // so the sign changes of the whistle and the burst run on from one to the next.
    const Heard joined = record(name, chapters_before(), options);
    const auto one = joined.recording.sounds();
    ASSERT_EQ(one.size(), 1u);
    std::vector<Note> notes = whistle();
    notes.insert(notes.end(), round.burst_notes.begin(), round.burst_notes.end());
    expect_crossings_of(joined.recording, one.front(), notes);
  }
}

TEST(FarewellRings, RingsPastTheFifteenthTakeValidColours) {
  const struct {
    const char* burst;
    std::function<bool(const FirstRound&)> wanted;
  } cases[] = {
      {"rings coloured by their number",
       [](const FirstRound& r) { return r.burst == Burst::rings && r.mode == 1 && r.rings == 20; }},
      {"rosette rings coloured by their number",
       [](const FirstRound& r) { return r.burst == Burst::rosette && r.mode == 3 && r.rings == 20; }},
  };
  const Picture panel = panel_alone();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.burst);
    const std::uint64_t seed = seed_where(c.wanted);
    std::vector<std::string> options{"--seed", std::to_string(seed)};
    options.insert(options.end(), slow_drawing.begin(), slow_drawing.end());
    const Heard heard = record("ring-colours-" + std::to_string(seed), chapters_before(), options);
    EXPECT_EQ(heard.run.err, "");
    EXPECT_EQ(heard.recording.sounds().size(), 1u + 19u) << "the whistle and 19 beeps: all 20 rings were drawn";
    EXPECT_TRUE(same_picture(heard.run.final_shot(), panel));
  }
}

// ---- The round's figures ---------------------------------------------------------

// How far into the first round a picture is taken.
enum class Until {
  whole_figure,       // the star, its fill, the rising arc and the dot
  whistle,            // star, fill and arc erased, the dot alone
  burst_drawn,        // the burst drawn, nothing of it erased yet
  half_sheaf_erased,  // the sheaf during the wait of its 51st ray's erasing
};

// The panel and the first round up to that moment, as the formulas draw them
// on the current context, the whole screen being the turtle window.
void draw_first_round(const FirstRound& round, Until until) {
  constexpr int white = 15;
  draw_panel();
  test_support::Walker turtle(320, 240, 0);
  turtle.draw();
  const auto star = [&](int colour) {
    turtle.pen_up();
    turtle.jump(round.star_x, 383, 315);
    turtle.pen_down();
    for (int lobe = 0; lobe < 5; ++lobe) {
      turtle.arc_right(147, 5, colour);
      turtle.turn_left(72);
    }
  };
  const auto fill = [&](int colour, int border) {
    turtle.pen_up();
    turtle.turn_right(90);
    turtle.forward(10);
    turtle.jump(turtle.x(), turtle.y(), 0);
    graph::setfillstyle(graph::SOLID_FILL, colour);
    graph::floodfill(turtle.x(), turtle.y(), border);
  };
  const auto rising = [&](int colour) {
    if (round.arc_to_the_left) {
      turtle.arc_left(round.arc_angle, round.arc_radius, colour);
    } else {
      turtle.arc_right(round.arc_angle, round.arc_radius, colour);
    }
  };
  star(red);
  fill(yellow, red);
  rising(white);
  turtle.turn_left(90);
  turtle.circle(2, true, yellow);
  if (until == Until::whole_figure) return;
  star(black);
  fill(black, black);
  rising(black);
  if (until == Until::whistle) return;
  turtle.turn_left(90);
  turtle.circle(2, true, black);
  const int x = turtle.x(), y = turtle.y(), heading = turtle.heading();
  if (round.burst == Burst::rings) {
    for (int i = 1; i <= round.rings; ++i) {
      // Mode 1 colours a ring by its number (rings up to 15 here).
      turtle.circle(4 * i, true, round.mode == 1 ? i : round.colour);
      turtle.pen_up();
      turtle.turn_left(90);
      turtle.forward(4);
      turtle.turn_right(90);
      turtle.pen_down();
    }
    return;
  }
  // The sheaf: out along each ray and back, the end dotted in the ray's colour.
  const auto ray = [&](int k, int colour) {
    graph::setcolor(colour);
    turtle.turn_right(round.ray_angle[static_cast<std::size_t>(k)]);
    turtle.forward(round.ray_length[static_cast<std::size_t>(k)]);
    graph::putpixel(turtle.x(), turtle.y(), colour);
    turtle.jump(x, y, heading);
  };
  round.rays ? turtle.pen_down() : turtle.pen_up();
  for (int k = 0; k < 100; ++k) ray(k, round.ray_colour[static_cast<std::size_t>(k)]);
  if (until == Until::burst_drawn) return;
  for (int k = 0; k < 50; ++k) ray(k, black);
  // The 51st ray's way out is erased before its wait, its end and way back after.
  turtle.turn_right(round.ray_angle[50]);
  turtle.forward(round.ray_length[50]);
}

// The screen of a run of the farewell's first round at a moment, taken with
// --shot-at at full speed.
Shot farewell_at(const std::string& name, std::uint64_t seed, long ms) {
  const demotest::Run run = run_demo(name, chapters_before(), {"--seed", std::to_string(seed), "--shot-at", std::to_string(ms)});
  return Shot::load(run.shots + "/at-" + std::to_string(ms) + ".png");
}

long whistle_start_ms(const FirstRound& round) { return std::lround(farewell_start_ms()) + round.wait_ms; }

// During the whistle the dot stays alone at the top of the arc, whichever way
// the arc turned: the star, its fill and the arc are gone.
TEST(FarewellFigures, TheDotStaysAloneThroughTheWhistle) {
  for (const bool left : {false, true}) {
    const std::uint64_t seed = seed_where([&](const FirstRound& r) { return r.arc_to_the_left == left; });
    const FirstRound round = first_round(seed);
    const Shot shot = farewell_at("dot-" + std::to_string(seed), seed, whistle_start_ms(round) + 600);
    const Picture expected = test_support::drawn_alone([&] { draw_first_round(round, Until::whistle); });
    EXPECT_TRUE(same_picture(shot, expected)) << "seed " << seed << ", the arc turning " << (left ? "left" : "right");
  }
}

// All the rings drawn, before the first is erased: coloured by their number in
// mode 1, in one colour in the other modes.
TEST(FarewellFigures, TheRingsInTheirColours) {
  for (const int mode : {1, 2}) {
    const std::uint64_t seed =
        seed_where([&](const FirstRound& r) { return r.burst == Burst::rings && r.mode == mode && r.rings == 15; });
    const FirstRound round = first_round(seed);
    long beeps = 0;
    for (const Note& note : round.burst_notes) beeps += note.ms;
    const long drawn = whistle_start_ms(round) + static_cast<long>(whistle_ms) + beeps;
    const Shot shot = farewell_at("rings-" + std::to_string(seed), seed, drawn + 12);  // erasing waits 25 ms first
    const Picture expected = test_support::drawn_alone([&] { draw_first_round(round, Until::burst_drawn); });
    EXPECT_TRUE(same_picture(shot, expected)) << "seed " << seed << ", mode " << mode;
  }
}

// The sheaf is erased ray by ray, 10 ms a ray after a wait of 300 ms when it
// has rays, 35 ms a dot when it has only dots: halfway, half of it is gone.
TEST(FarewellFigures, TheSheafIsErasedAtItsOwnPace) {
  for (const bool rays : {true, false}) {
    const std::uint64_t seed =
        seed_where([&](const FirstRound& r) { return r.burst == Burst::sheaf && r.rays == rays; });
    const FirstRound round = first_round(seed);
    long crackles = 0;
    for (const Note& note : round.burst_notes) crackles += note.ms;
    const long erasing = whistle_start_ms(round) + static_cast<long>(whistle_ms) + crackles + (rays ? 300 : 0);
    const int per_ray = rays ? 10 : 35;
    const Shot shot = farewell_at("sheaf-" + std::to_string(seed), seed, erasing + 50 * per_ray + per_ray / 2);
    const Picture expected = test_support::drawn_alone([&] { draw_first_round(round, Until::half_sheaf_erased); });
    EXPECT_TRUE(same_picture(shot, expected)) << "seed " << seed << (rays ? ", rays" : ", dots");
  }
}

// Drawn 20 times slower than a PC of the time, the star, its fill, the arc and
// the dot stand whole for some milliseconds before they are erased and the
// whistle starts (at the period pace the dot comes less than a millisecond
// before the erasing): one of the screens of the 200 ms before the whistle
// shows exactly them.
TEST(FarewellFigures, ARoundsFiguresJustBeforeTheWhistle) {
  constexpr std::uint64_t seed = 1;
  const FirstRound round = first_round(seed);
  const std::vector<std::string> paced{"--chapter", "9", "--speed", "0.05", "--seed", std::to_string(seed)};
  const Heard heard = record("paced-round", "", paced);
  const auto sounds = heard.recording.sounds();
  ASSERT_FALSE(sounds.empty());
  const long whistle = std::lround(sounds.front().start_ms());
  std::vector<std::string> options = paced;
  for (long ms = whistle - 200; ms < whistle; ++ms) options.insert(options.end(), {"--shot-at", std::to_string(ms)});
  const demotest::Run run = run_demo("paced-round-shots", "", options);
  const Picture expected = test_support::drawn_alone([&] { draw_first_round(round, Until::whole_figure); });
  // The screen that comes nearest, for the message.
  long closest = whistle - 200, fewest = -1;
  for (long ms = whistle - 200; ms < whistle; ++ms) {
    const Shot shot = Shot::load(run.shots + "/at-" + std::to_string(ms) + ".png");
    const long differing = test_support::differences(shot, expected, expected.whole());
    if (fewest < 0 || differing < fewest) closest = ms, fewest = differing;
  }
  EXPECT_TRUE(same_picture(Shot::load(run.shots + "/at-" + std::to_string(closest) + ".png"), expected))
      << "the screen nearest the whole figure in the 200 ms before the whistle";
}

}  // namespace
