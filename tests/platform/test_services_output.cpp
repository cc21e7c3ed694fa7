// Files the services write: the --shots and --svg pictures and the --wav recording;
// what a failed write, a full disk, the format's size limit and an ending
// signal leave of them; the exit code of a run that lost a file; and what they
// leave out while the program runs unseen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "backends/backend.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/graph/screen.h"
#include "platform/host.h"
#include "platform/services/runtime.h"
#include "platform/services/presenter.h"
#include "platform/services/wav.h"
#include "shot.h"
#include "svg_picture.h"

namespace {

namespace fs = std::filesystem;

fs::path fresh_folder(const std::string& name) {
  const fs::path dir = fs::path(TORTEL_BINARY_DIR) / "test-output" / name;
  fs::remove_all(dir);
  return dir;
}

std::vector<char> bytes_of(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(Shots, EveryReadkeyWritesTheScreenAsTheKeyIsTaken) {
  const fs::path dir = fresh_folder("shots");
  host::configure({"--headless", "--speed", "max", "--shots", dir.string(), "--keys", "ab{F1}"});
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  crt::readkey();
  graph::bar(10, 10, 100, 100);
  crt::readkey();
  crt::readkey();
  crt::readkey();  // the scan code of F1: a read of its own
  graph::bar(200, 200, 300, 300);
  graph::closegraph();
  host::configure({"--headless"});  // ends the run: final.png
  EXPECT_TRUE(fs::exists(dir / "0001.png"));
  EXPECT_TRUE(fs::exists(dir / "0004.png"));
  EXPECT_FALSE(fs::exists(dir / "0005.png"));
  EXPECT_NE(bytes_of(dir / "0001.png"), bytes_of(dir / "0002.png"));
  EXPECT_EQ(bytes_of(dir / "0002.png"), bytes_of(dir / "0003.png"));
  ASSERT_TRUE(fs::exists(dir / "final.png"));
  EXPECT_NE(bytes_of(dir / "final.png"), bytes_of(dir / "0004.png"));
}

TEST(Shots, TimedShotsShowTheScreenAsItWasThen) {
  const fs::path dir = fresh_folder("timed-shots");
  host::configure({"--headless", "--speed", "max", "--shots", dir.string(), "--shot-at", "150", "--shot-at=50",
                   "--shot-at", "900"});
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  crt::delay(100);  // passes 50 ms: the empty screen
  graph::bar(10, 10, 100, 100);
  crt::delay(100);  // passes 150 ms: the bar
  graph::bar(200, 200, 300, 300);
  graph::closegraph();
  host::configure({"--headless"});  // ends the run at 200 ms: 900 ms never came

  ASSERT_TRUE(fs::exists(dir / "at-50.png"));
  ASSERT_TRUE(fs::exists(dir / "at-150.png"));
  EXPECT_FALSE(fs::exists(dir / "at-900.png"));
  EXPECT_NE(bytes_of(dir / "at-50.png"), bytes_of(dir / "at-150.png"));
  EXPECT_NE(bytes_of(dir / "at-150.png"), bytes_of(dir / "final.png")) << "the second bar came after 150 ms";
}

struct Wav {
  std::uint32_t rate = 0;
  std::uint16_t bits = 0, channels = 0;
  std::vector<std::int16_t> samples;
};

Wav read_wav(const fs::path& path) {
  const std::vector<char> raw = bytes_of(path);
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(raw[at]) | static_cast<unsigned char>(raw[at + 1]) << 8);
  };
  const auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
  Wav wav;
  EXPECT_GE(raw.size(), 44u);
  if (raw.size() < 44) return wav;
  EXPECT_EQ(std::string(raw.data(), 4), "RIFF");
  EXPECT_EQ(std::string(raw.data() + 8, 4), "WAVE");
  EXPECT_EQ(u32(4), raw.size() - 8);
  wav.channels = u16(22);
  wav.rate = u32(24);
  wav.bits = u16(34);
  const std::uint32_t data_bytes = u32(40);
  EXPECT_EQ(data_bytes, raw.size() - 44);
  for (std::size_t i = 44; i + 1 < raw.size(); i += 2) wav.samples.push_back(static_cast<std::int16_t>(u16(i)));
  return wav;
}

// The frequency of a stretch of samples, from its rising zero crossings.
double frequency(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to, double rate) {
  std::vector<std::size_t> rises;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) rises.push_back(i);
  }
  if (rises.size() < 2) return 0.0;
  return static_cast<double>(rises.size() - 1) * rate / static_cast<double>(rises.back() - rises.front());
}

TEST(Wav, RecordsTheSpeakerTimedByTheClock) {
  const fs::path dir = fresh_folder("wav");
  fs::create_directories(dir);
  const fs::path file = dir / "speaker.wav";
  host::configure({"--headless", "--wav", file.string()});
  crt::sound(440);
  crt::delay(500);
  crt::sound(1000);
  crt::delay(250);
  crt::nosound();
  crt::delay(250);
  crt::sound(5);  // the farewell's lowest whistle
  crt::delay(1000);
  crt::nosound();
  host::configure({"--headless"});  // completes the file

  const Wav wav = read_wav(file);
  EXPECT_EQ(wav.rate, 44100u);
  EXPECT_EQ(wav.bits, 16);
  EXPECT_EQ(wav.channels, 1);
  ASSERT_EQ(wav.samples.size(), 2u * 44100u);
  EXPECT_NEAR(frequency(wav.samples, 0, 22050, 44100), 440.0, 2.0);
  EXPECT_NEAR(frequency(wav.samples, 22050, 33075, 44100), 1000.0, 5.0);
  const auto quiet = std::max_element(wav.samples.begin() + 34000, wav.samples.begin() + 44100,
                                      [](auto a, auto b) { return std::abs(a) < std::abs(b); });
  EXPECT_LT(std::abs(*quiet), 50);
  EXPECT_NEAR(frequency(wav.samples, 44100, 88200, 44100), 5.0, 0.1);
  const auto loudest = std::max_element(wav.samples.begin(), wav.samples.end(),
                                        [](auto a, auto b) { return std::abs(a) < std::abs(b); });
  EXPECT_LT(std::abs(*loudest), 32767 / 2);  // softened: never at full scale
  EXPECT_GT(std::abs(*loudest), 32767 / 8);
}

// A beep around drawing that costs less than the charges worth a wait on their
// own lasts as long as that drawing: the speaker changes after it.
TEST(Wav, ABeepAroundDrawingLastsAsLongAsTheDrawing) {
  const fs::path dir = fresh_folder("wav-drawing");
  fs::create_directories(dir);
  const fs::path file = dir / "beep.wav";
  host::configure({"--headless", "--speed", "period", "--wav", file.string()});
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  const auto draw = [] {
    for (int y = 0; y < 8; ++y) graph::line(0, y, 10, y);
  };
  const auto start_us = services::runtime().now_us();
  draw();
  crt::flushkeys();  // any key call waits for the charges first
  const double drawing_ms = static_cast<double>(services::runtime().now_us() - start_us) / 1000.0;
  ASSERT_GT(drawing_ms, 0.5);
  ASSERT_LT(drawing_ms, 2.0);
  crt::delay(100);
  crt::sound(1000);
  draw();
  crt::nosound();
  crt::delay(100);
  graph::closegraph();
  host::configure({"--headless"});  // completes the file

  const Wav wav = read_wav(file);
  std::vector<std::size_t> loud;
  for (std::size_t i = 0; i < wav.samples.size(); ++i) {
    if (std::abs(wav.samples[i]) > 32767 / 8) loud.push_back(i);
  }
  ASSERT_FALSE(loud.empty()) << "the beep is not heard";
  const double beep_ms = static_cast<double>(loud.back() - loud.front() + 1) * 1000.0 / wav.rate;
  EXPECT_NEAR(beep_ms, drawing_ms, 0.2);
  EXPECT_NEAR(static_cast<double>(loud.front()) * 1000.0 / wav.rate, drawing_ms + 100.0, 0.2);
}

// Running unseen, to skip ahead: key reads answered with the program's answer
// and nothing shown, saved, recorded or waited for, until the program is seen
// again. (This test comes first: the answer, once set, stays for the process.)
TEST(Unseen, NeedsTheProgramsAnswer) {
  host::configure({"--headless", "--speed", "max"});
  EXPECT_THROW(host::run_unseen(true), std::logic_error);
  host::run_unseen(false);  // being seen needs no answer
}

TEST(Unseen, KeyReadsGetTheProgramsAnswerAndTheScriptWaits) {
  const fs::path dir = fresh_folder("unseen-shots");
  host::configure({"--headless", "--speed", "max", "--shots", dir.string(), "--keys", "ab"});
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  EXPECT_EQ(crt::readkey(), 'a');
  host::set_unseen_answer('y');
  host::run_unseen(true);
  graph::bar(10, 10, 100, 100);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(crt::keypressed());
    EXPECT_EQ(crt::readkey(), 'y') << "read " << i;
  }
  crt::flushkeys();
  host::run_unseen(false);
  EXPECT_EQ(crt::readkey(), 'b') << "the script's next key is still there";
  graph::closegraph();
  host::configure({"--headless"});  // completes the shots

  EXPECT_TRUE(fs::exists(dir / "0002.png"));
  EXPECT_FALSE(fs::exists(dir / "0003.png")) << "no shots while unseen";
  EXPECT_NE(bytes_of(dir / "0001.png"), bytes_of(dir / "0002.png")) << "the bar drawn unseen shows afterwards";
}

TEST(Unseen, TakesNoTimeAndMakesNoSound) {
  const fs::path dir = fresh_folder("unseen-wav");
  fs::create_directories(dir);
  const fs::path file = dir / "speaker.wav";
  host::configure({"--headless", "--wav", file.string()});
  crt::sound(440);
  crt::delay(100);
  host::set_unseen_answer(13);
  host::run_unseen(true);  // silences the speaker
  crt::delay(5000);
  crt::sound(880);
  crt::delay(100);
  host::run_unseen(false);
  crt::delay(100);
  host::configure({"--headless"});  // completes the file

  const std::vector<std::int16_t> samples = read_wav(file).samples;
  ASSERT_EQ(samples.size(), 2u * 4410u) << "only the 200 ms seen were recorded";
  int rises = 0;
  for (std::size_t i = 1; i < 4410; ++i) rises += samples[i - 1] < 0 && samples[i] >= 0;
  EXPECT_NEAR(rises, 44, 1) << "440 Hz for the first 100 ms";
  for (std::size_t i = 4410 + 100; i < samples.size(); ++i) {
    ASSERT_LT(std::abs(samples[i]), 50) << "silent after the unseen part, at sample " << i;
  }
}



using services::WavWriter;

// The sizes of the header fields are 32-bit: RIFF's (36 + data) must fit.
TEST(Wav, FormatLimitIsTheLargestWholeSampleCountTheHeaderHolds) {
  EXPECT_EQ(WavWriter::FORMAT_LIMIT_BYTES, 4'294'967'258u);  // 2^32 - 1 - 36, rounded down to even
}

TEST(Wav, StopsAtTheLimitWithOneWarningAndAHeaderThatHoldsIt) {
  const fs::path dir = fresh_folder("wav-limit");
  fs::create_directories(dir);
  const fs::path file = dir / "long.wav";
  ::testing::internal::CaptureStderr();
  {
    WavWriter wav(file.string(), 0, 1001);  // half a sample more is no sample
    wav.tone(440, 0);
    wav.tone(880, 5'000);   // 220 samples: below the limit
    wav.tone(0, 20'000);    // 882 samples: beyond it
    wav.tone(440, 60'000);
    wav.finish(3'600'000'000);
    EXPECT_FALSE(wav.failed());
  }
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, file.string() + ": the recording stops at 0.0 s, the longest a WAV file can hold\n");
  const Wav wav = read_wav(file);
  EXPECT_EQ(wav.samples.size(), 500u);
  EXPECT_EQ(fs::file_size(file), 44u + 1000u);
}

// Faults put into the writer's system calls: the call and the time it fails.
struct FileFault {
  enum Call { none, write, pwrite, ftruncate, close } call = none;
  int on_write = 0;     // for write: the call that fails, counting from 1 (the header's)
  std::size_t partial = 0;  // bytes that call still writes before it fails
  int writes = 0;
} fault;

services::FileCalls faulty_calls() {
  services::FileCalls calls;
  calls.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
    if (fault.call == FileFault::write && ++fault.writes >= fault.on_write) {
      if (fault.writes == fault.on_write && fault.partial > 0) return ::write(fd, data, std::min(size, fault.partial));
      errno = ENOSPC;
      return -1;
    }
    return ::write(fd, data, size);
  };
  calls.pwrite = [](int fd, const void* data, std::size_t size, off_t at) -> ssize_t {
    if (fault.call != FileFault::pwrite) return ::pwrite(fd, data, size, at);
    errno = EIO;
    return -1;
  };
  calls.ftruncate = [](int fd, off_t size) {
    if (fault.call != FileFault::ftruncate) return ::ftruncate(fd, size);
    errno = EIO;
    return -1;
  };
  calls.close = [](int fd) {
    const int closed = ::close(fd);
    if (fault.call != FileFault::close) return closed;
    errno = EIO;
    return -1;
  };
  return calls;
}

TEST(Wav, AFailedCallIsToldAndLeavesNoFileThatClaimsWhatItDoesNotHold) {
  const struct {
    FileFault fault;
    bool folder_at_name;     // a folder takes the file's name while it records: it cannot be renamed
    const char* told;        // the first line on stderr, after the file's name
    long long kept_samples;  // -1: the file is not written
  } cases[] = {
      {{FileFault::none}, false, "", 44100},
      // The disk fills in the middle of the second block of samples, in the middle of a sample.
      {{FileFault::write, 3, 1001}, false, "cannot write %: No space left on device", (65536 + 1001) / 2},
      {{FileFault::write, 1}, false, "cannot write %: No space left on device", 0},
      {{FileFault::pwrite}, false, "cannot complete %: Input/output error", -1},
      {{FileFault::ftruncate}, false, "cannot complete %: Input/output error", -1},
      {{FileFault::close}, false, "cannot close %: Input/output error", -1},
      {{FileFault::none}, true, "cannot complete %: Is a directory", -1},
  };
  const fs::path dir = fresh_folder("wav-faults");
  fs::create_directories(dir);
  for (const auto& c : cases) {
    const fs::path file = dir / ("fault" + std::to_string(&c - cases) + ".wav");
    fault = c.fault;
    ::testing::internal::CaptureStderr();
    bool failed = false;
    {
      WavWriter wav(file.string(), 0, WavWriter::FORMAT_LIMIT_BYTES, faulty_calls());
      wav.tone(440, 0);
      if (c.folder_at_name) fs::create_directories(file / "x");
      wav.finish(1'000'000);
      failed = wav.failed();
    }
    const std::string told = ::testing::internal::GetCapturedStderr();
    fault = {};
    std::string first_line = c.told;
    if (const auto at = first_line.find('%'); at != std::string::npos) first_line.replace(at, 1, file.string());
    EXPECT_EQ(told.substr(0, told.find('\n')), first_line) << file;
    EXPECT_EQ(failed, c.fault.call != FileFault::none || c.folder_at_name) << file;
    EXPECT_FALSE(fs::exists(file.string() + ".part")) << file;
    if (c.kept_samples < 0) {
      EXPECT_FALSE(fs::is_regular_file(file)) << told;
      EXPECT_NE(told.find(file.string() + " is not written: the recording could not be completed"), std::string::npos)
          << told;
    } else {
      ASSERT_TRUE(fs::exists(file)) << told;
      EXPECT_EQ(read_wav(file).samples.size(), static_cast<std::size_t>(c.kept_samples)) << file;  // header checked too
    }
  }
}

// The recording is written under a partial name: the name shows an older
// file, whole, until the new one is complete, whichever of two runs on one
// name ends last.
TEST(Wav, AppearsUnderItsNameOnlyWhenComplete) {
  const fs::path dir = fresh_folder("wav-partial");
  fs::create_directories(dir);
  const fs::path file = dir / "speaker.wav";
  std::ofstream(file) << "an older recording";
  {
    WavWriter first(file.string(), 0);
    WavWriter second(file.string(), 500'000);  // the same name at the same time, half as long
    first.tone(440, 0);
    second.tone(880, 500'000);
    const std::vector<char> meanwhile = bytes_of(file);
    EXPECT_EQ(std::string(meanwhile.begin(), meanwhile.end()), "an older recording");
    first.finish(1'000'000);  // one second
    EXPECT_EQ(read_wav(file).samples.size(), 44100u);
    second.finish(1'000'000);
    EXPECT_FALSE(first.failed() || second.failed());
  }
  EXPECT_EQ(read_wav(file).samples.size(), 22050u) << "the run that ended last";
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"speaker.wav"}) << "no partial file is left";
}

TEST(Wav, APartialNameTakenByALinkIsLeftAlone) {
  const fs::path dir = fresh_folder("wav-link");
  fs::create_directories(dir);
  const fs::path file = dir / "speaker.wav", victim = dir / "someone-elses.txt";
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, file.string() + ".part");
  {
    WavWriter wav(file.string(), 0);
    wav.tone(440, 0);
    wav.finish(100'000);
    EXPECT_FALSE(wav.failed());
  }
  EXPECT_EQ(read_wav(file).samples.size(), 4410u);
  const std::vector<char> kept = bytes_of(victim);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "precious");
  EXPECT_EQ(fs::read_symlink(file.string() + ".part"), victim);
}

// A link the user names is theirs: the file it points to gets the recording
// (as /dev/stdout does, a link to the program's standard output).
TEST(Wav, ALinkNamedForTheRecordingIsWrittenThrough) {
  const fs::path dir = fresh_folder("wav-through-link");
  fs::create_directories(dir);
  const fs::path link = dir / "speaker.wav", target = dir / "kept" / "take1.wav";
  fs::create_directories(target.parent_path());
  std::ofstream(target) << "an older take";
  fs::create_symlink(target, link);
  {
    WavWriter wav(link.string(), 0);
    wav.tone(440, 0);
    wav.finish(100'000);
    EXPECT_FALSE(wav.failed());
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(read_wav(target).samples.size(), 4410u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "nothing beside the link";
}

TEST(Wav, FailuresOfDevicesAndPipesAreToldAndTheyStay) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const std::string pipe_path = "/proc/self/fd/" + std::to_string(ends[1]);
  const struct {
    std::string path;
    std::string told;
  } cases[] = {
      {"/dev/full", "cannot write /dev/full: No space left on device"},
      {pipe_path, "cannot complete " + pipe_path + ": Illegal seek"},  // a header cannot be rewritten there
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    {
      WavWriter wav(c.path, 0);
      wav.tone(440, 0);
      wav.finish(100'000);  // 8820 bytes: the pipe holds them
      EXPECT_TRUE(wav.failed()) << c.path;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.told + "\n");
  }
  EXPECT_TRUE(fs::exists("/dev/full"));
  close(ends[0]);
  close(ends[1]);
}

// A picture writer that leaves half a file and fails, as on a full disk;
// meanwhile a reader of the folder must not see a picture by that name.
services::PictureWriter half_written(const fs::path& picture) {
  return [picture](std::FILE* file, const graph::Framebuffer&, std::string* error) {
    std::fputs("\x89PNG", file);
    std::fflush(file);
    EXPECT_FALSE(fs::exists(picture)) << "half a picture is visible as " << picture;
    *error = "No space left on device";
    return false;
  };
}

// A picture writer during whose work someone else puts a file of their own
// under the partial file's name, then fails: their file must stay.
services::PictureWriter partial_replaced(const fs::path& picture) {
  return [picture](std::FILE*, const graph::Framebuffer&, std::string* error) {
    const fs::path partial = picture.string() + ".part";
    fs::rename(partial, picture.parent_path() / "moved-away");
    std::ofstream(partial, std::ios::binary) << "theirs";
    *error = "Input/output error";
    return false;
  };
}

// A screen of its own with a white bar in its top-left corner, and a headless
// backend for the presenter that saves it.
class ShotsOfABar : public ::testing::Test {
 protected:
  ShotsOfABar() {
    int driver = graph::DETECT, mode = 0;
    graph::initgraph(driver, mode, "");
    graph::bar(0, 0, 10, 10);
  }

  graph::Context context_;
  graph::UseContext use_{context_};
  std::unique_ptr<backend::Backend> backend_ = backend::open_headless();
};

TEST_F(ShotsOfABar, AreWrittenWholeOrNotAtAllAndEveryLossIsTold) {
  enum Writer { png, half, replaced };
  const struct {
    const char* name;
    Writer writer;
    bool folder_in_the_way;  // a folder already holds the picture's name
    const char* told;
  } cases[] = {
      {"whole", png, false, ""},
      {"full", half, false, "cannot write %/0001.png: No space left on device\n"},
      {"taken", png, true, "cannot write %/0001.png: Is a directory\n"},
      {"replaced", replaced, false, "cannot write %/0001.png: Input/output error\n"},
  };
  for (const auto& c : cases) {
    const fs::path dir = fresh_folder(std::string("shots-") + c.name);
    fs::create_directories(dir);
    if (c.folder_in_the_way) fs::create_directories(dir / "0001.png" / "x");
    const fs::path picture = dir / "0001.png";
    services::Presenter presenter(*backend_, dir.string(), "T",
                                  c.writer == half       ? half_written(picture)
                                  : c.writer == replaced ? partial_replaced(picture)
                                                         : nullptr);
    ::testing::internal::CaptureStderr();
    presenter.take_shot();
    std::string told = c.told;
    if (const auto at = told.find('%'); at != std::string::npos) told.replace(at, 1, dir.string());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), told) << c.name;
    if (c.writer == replaced) {
      const std::vector<char> left = bytes_of(dir / "0001.png.part");
      EXPECT_EQ(std::string(left.begin(), left.end()), "theirs") << "not ours to remove";
    } else {
      EXPECT_FALSE(fs::exists(dir / "0001.png.part")) << c.name;
    }
    if (c.told[0] == '\0') {
      EXPECT_EQ(test_support::Shot::load((dir / "0001.png").string()).at(5, 5), graph::WHITE);
      EXPECT_EQ(presenter.pictures_lost(), 0);
    } else {
      EXPECT_EQ(fs::is_regular_file(dir / "0001.png"), false) << c.name;
      EXPECT_EQ(presenter.pictures_lost(), 1) << c.name;
    }
  }
}

// What holds a name in a shared folder of pictures (another user's link, a
// folder, a killed run's leftover) is never followed, written or removed: the
// picture, PNG or SVG, still comes whole under its own name, and the file a
// link points to stays.
TEST_F(ShotsOfABar, NamesInTheWayAreLeftAloneAndNoLinkIsFollowed) {
  enum Obstacle { link, dangling_link, folder, leftover };
  const struct {
    const char* name;
    const char* at;  // the name it holds in the folder: the picture's name and this
    Obstacle obstacle;
  } cases[] = {
      {"link", ".part", link},
      {"dangling", ".part", dangling_link},
      {"folder", ".part", folder},
      {"leftover", ".part", leftover},
      {"final-link", "", link},  // the picture replaces the link itself
  };
  for (const std::string extension : {".png", ".svg"}) {
    const bool svg = extension == ".svg";
    for (const auto& c : cases) {
      const std::string name = c.name + extension;
      const fs::path root = fresh_folder("shots-in-the-way-" + name);
      const fs::path dir = root / "pictures", victim = root / "someone-elses.txt";
      fs::create_directories(dir);
      std::ofstream(victim) << "precious";
      const std::string picture_name = "0001" + extension;
      const fs::path picture = dir / picture_name, in_the_way = dir / (picture_name + c.at);
      switch (c.obstacle) {
        case link: fs::create_symlink(victim, in_the_way); break;
        case dangling_link: fs::create_symlink(root / "nowhere", in_the_way); break;
        case folder: fs::create_directory(in_the_way); break;
        case leftover: std::ofstream(in_the_way) << "half"; break;
      }
      services::Presenter presenter(*backend_, svg ? "" : dir.string(), "T");
      if (svg) presenter.save_svg_to(dir.string());
      ::testing::internal::CaptureStderr();
      presenter.take_shot();
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << name;
      EXPECT_EQ(presenter.pictures_lost(), 0) << name;
      const test_support::Picture saved =
          svg ? test_support::render_svg(picture.string()) : test_support::Shot::load(picture.string());
      EXPECT_EQ(saved.at(5, 5), graph::WHITE) << name;
      const std::vector<char> kept = bytes_of(victim);
      EXPECT_EQ(std::string(kept.begin(), kept.end()), "precious") << name;
      EXPECT_FALSE(fs::exists(root / "nowhere")) << name;
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
      std::sort(names.begin(), names.end());
      if (in_the_way == picture) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(in_the_way))) << name;
        EXPECT_EQ(names, std::vector<std::string>{picture_name}) << name;
        continue;
      }
      EXPECT_EQ(names, (std::vector<std::string>{picture_name, picture_name + ".part"})) << name
                                                                                         << ": nothing else is left";
      const fs::file_status status = fs::symlink_status(in_the_way);
      switch (c.obstacle) {
        case link: EXPECT_EQ(fs::read_symlink(in_the_way), victim) << name; break;
        case dangling_link: EXPECT_TRUE(fs::is_symlink(status)) << name; break;
        case folder: EXPECT_TRUE(fs::is_directory(status)) << name; break;
        case leftover: EXPECT_EQ(fs::file_size(in_the_way), 4u) << name; break;
      }
    }
  }
}

// A folder of pictures used again: its pictures are replaced, and a warning
// says so; the pictures of the other option are not its own.
TEST(Shots, AFolderThatHoldsPicturesIsWarnedOf) {
  const fs::path dir = fresh_folder("shots-again");
  fs::create_directories(dir);
  std::ofstream(dir / "notes.txt") << "not a picture";
  const auto run = [&](const std::string& option) {
    ::testing::internal::CaptureStderr();
    host::configure({"--headless", option, dir.string()});
    const std::string told = ::testing::internal::GetCapturedStderr();
    int driver = graph::DETECT, mode = 0;
    graph::initgraph(driver, mode, "");
    graph::closegraph();
    host::configure({"--headless"});  // final.png or final.svg
    return told;
  };
  const auto warning = [&](const std::string& option, const std::string& picture) {
    return option + ": the folder \"" + dir.string() + "\" already holds pictures (such as " + picture +
           "): this run replaces those of the names it writes\n";
  };
  EXPECT_EQ(run("--shots"), "") << "no picture there yet";
  EXPECT_EQ(run("--shots"), warning("--shots", "final.png"));
  EXPECT_EQ(run("--svg"), "") << "no SVG picture there yet";
  EXPECT_EQ(run("--svg"), warning("--svg", "final.svg"));
}

// Files stop growing at this size in run_and_end, as on a disk that fills:
// the screen's picture is larger, the messages (stderr too is a file in a
// death test) are smaller; a WAV keeps 10000 samples.
constexpr rlim_t FULL_DISK = 20'044;

// Runs in a child process: the files of the options, at most file_limit
// bytes each (0: no limit), a second of 440 Hz, a screen with a bar in the
// middle of noise, one key read; then the program ends with end_code, or by
// the signal when there is one.
void run_and_end(const std::vector<std::string>& words, rlim_t file_limit, int end_code, int signal = 0) {
  if (file_limit > 0) {
    const rlimit limit{file_limit, file_limit};  // as `ulimit -f` sets it
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  std::vector<std::string> all = {"--headless", "--speed", "max", "--keys", "x"};
  all.insert(all.end(), words.begin(), words.end());
  host::configure(all);
  int driver = graph::DETECT, mode = 0;
  graph::initgraph(driver, mode, "");
  std::uint32_t noise = 1;
  for (int y = 0; y < graph::getmaxy(); ++y) {
    for (int x = 0; x < graph::getmaxx(); ++x) {
      noise = noise * 1664525u + 1013904223u;
      graph::putpixel(x, y, static_cast<int>(noise >> 28));
    }
  }
  graph::bar(100, 100, 200, 200);
  crt::sound(440);
  crt::readkey();
  crt::delay(1000);
  if (signal != 0) std::raise(signal);
  crt::delay(1);
  std::exit(end_code);
}

TEST(Lifetime, EndingSignalsCompleteTheFilesAndExitWith128PlusTheirNumber) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const fs::path dir = fresh_folder("signal-" + std::to_string(signal));
    const fs::path wav = dir / "speaker.wav";
    EXPECT_EXIT(run_and_end({"--shots", dir.string(), "--wav", wav.string()}, 0, 7, signal),
                ::testing::ExitedWithCode(128 + signal), "");
    ASSERT_TRUE(fs::exists(dir / "final.png")) << signal;
    EXPECT_EQ(test_support::Shot::load((dir / "final.png").string()).at(150, 150), graph::WHITE);
    EXPECT_EQ(read_wav(wav).samples.size(), 44100u) << signal;
  }
}

// A killed run completes nothing, but leaves no file under the recording's
// name whose header would claim what it does not hold.
TEST(Lifetime, AKilledRunLeavesNoRecordingThatLies) {
  const fs::path dir = fresh_folder("killed");
  const fs::path wav = dir / "speaker.wav";
  fs::create_directories(dir);
  EXPECT_EXIT(run_and_end({"--wav", wav.string()}, 0, 0, SIGKILL), ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_FALSE(fs::exists(wav));
  EXPECT_TRUE(fs::exists(wav.string() + ".part")) << "the partial file a killed run leaves";
}

TEST(Lifetime, ARunThatLostAFileEndsWithCode4UnlessItFailedOtherwise) {
  const fs::path dir = fresh_folder("lost");
  const std::string shots = (dir / "shots").string(), wav = (dir / "speaker.wav").string();
  // A pipe whose reader has gone: a write to it raises SIGPIPE.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const std::string broken_pipe = "/proc/self/fd/" + std::to_string(ends[1]);
  const struct {
    std::vector<std::string> words;
    rlim_t file_limit;
    int end_code, signal, expected;
    std::string told;  // a regular expression
  } cases[] = {
      {{"--wav", "/dev/full"}, 0, 0, 0, 4, "cannot write /dev/full: No space left on device"},
      {{"--shots", shots}, FULL_DISK, 0, 0, 4,
       "cannot write .*/shots/0001.png: File too large\n.*final.png: File too large"},
      {{"--wav", wav}, FULL_DISK, 0, 0, 4, "cannot write .*speaker.wav: File too large\n.*holds the first 0.2 s"},
      {{"--wav", "/dev/full"}, 0, 1, 0, 1, "/dev/full"},
      {{"--wav", "/dev/full"}, 0, 0, SIGTERM, 128 + SIGTERM, "/dev/full"},
      {{"--wav", wav, "--shots", shots}, 0, 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    EXPECT_EXIT(run_and_end(c.words, c.file_limit, c.end_code, c.signal), ::testing::ExitedWithCode(c.expected),
                c.told)
        << c.words[1];
  }
  // The last run wrote everything; the earlier ones left nothing partial.
  EXPECT_TRUE(fs::exists(shots + "/0001.png") && fs::exists(shots + "/final.png"));
  fs::remove_all(dir);
  fs::create_directories(dir);
  EXPECT_EXIT(run_and_end({"--wav", broken_pipe, "--shots", shots}, 0, 0), ::testing::ExitedWithCode(4),
              "cannot write /proc/self/fd/[0-9]+: Broken pipe");
  close(ends[1]);
  EXPECT_TRUE(fs::exists(shots + "/final.png")) << "the run went on to its end";
  fs::remove_all(dir);
  fs::create_directories(dir);
  EXPECT_EXIT(run_and_end({"--shots", shots}, FULL_DISK, 0), ::testing::ExitedWithCode(4), "");
  EXPECT_TRUE(fs::is_empty(shots));
  EXPECT_EXIT(run_and_end({"--wav", wav}, FULL_DISK, 0), ::testing::ExitedWithCode(4), "");
  EXPECT_EQ(read_wav(wav).samples.size(), 10000u);
}

}  // namespace
