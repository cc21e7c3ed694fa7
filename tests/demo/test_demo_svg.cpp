// --svg: every screen of a whole run (and the test card) as an SVG picture
// beside its PNG shot, rasterised by a real renderer and compared with the
// shot; the pictures are well-formed and small; a picture that cannot be
// written is said on stderr and gives exit code 4, the run going on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "compare.h"
#include "demo_reads.h"
#include "demo_run.h"
#include "svg_picture.h"

namespace {

using namespace demotest;
namespace fs = std::filesystem;

constexpr std::uintmax_t LARGEST_PICTURE = 200 * 1024;

// Every read of all nine chapters, O at the question.
constexpr int WHOLE_RUN_READS = reads_before(9, true);

// The SVG of each PNG of the shots folder: same moments, same names; each
// well-formed, at most LARGEST_PICTURE bytes, and showing what the PNG shows.
void expect_pictures_match_shots(const std::string& shots, const std::string& svgs) {
  std::vector<std::string> pngs;
  for (const auto& entry : fs::directory_iterator(shots)) pngs.push_back(entry.path().stem().string());
  std::sort(pngs.begin(), pngs.end());
  std::vector<std::string> pictures;
  for (const auto& entry : fs::directory_iterator(svgs)) pictures.push_back(entry.path().stem().string());
  std::sort(pictures.begin(), pictures.end());
  ASSERT_EQ(pictures, pngs);
  std::uintmax_t largest = 0;
  std::string largest_name;
  for (const std::string& name : pngs) {
    const std::string svg = svgs + "/" + name + ".svg";
    const std::uintmax_t size = fs::file_size(svg);
    if (size > largest) largest = size, largest_name = name;
    EXPECT_LE(size, LARGEST_PICTURE) << svg;
    EXPECT_TRUE(test_support::well_formed(svg));
    EXPECT_TRUE(test_support::shows(svg, Shot::load(shots + "/" + name + ".png")));
  }
  std::cout << pngs.size() << " pictures, the largest " << largest_name << ".svg of " << largest << " bytes\n";
}

TEST(DemoSvg, EveryScreenOfAWholeRunShowsItsShot) {
  const std::string svgs = (test_support::output_folder() / "svg").string();
  fs::remove_all(svgs);
  const demotest::Run run = run_demo("svg", answering(WHOLE_RUN_READS), {"--seed", "3", "--svg", svgs});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.key_reads(), WHOLE_RUN_READS);
  expect_pictures_match_shots(run.shots, svgs);
  const std::string title = test_support::read_text(svgs + "/final.svg");
  EXPECT_NE(title.find("<title>TORTDEMO</title>"), std::string::npos);
  if (!testing::Test::HasFailure()) fs::remove_all(svgs);
}

TEST(DemoSvg, TheTestCardShowsItsShot) {
  const fs::path folder = test_support::output_folder() / "card";
  fs::remove_all(folder);
  const std::string command = "'" + (fs::path(TORTEL_BINARY_DIR) / "testcard").string() + "' --headless --shots '" +
                              (folder / "png").string() + "' --svg '" + (folder / "svg").string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  expect_pictures_match_shots((folder / "png").string(), (folder / "svg").string());
}

TEST(DemoSvg, APictureThatCannotBeWrittenIsSaidAndTheRunGoesOn) {
  const fs::path svgs = test_support::output_folder() / "svg";
  fs::remove_all(svgs);
  // A folder that holds the first picture's name: the complete picture cannot
  // take it.
  fs::create_directories(svgs / "0001.svg" / "x");
  const demotest::Run run = run_demo("svg-lost", answers(3) + "{ESC}", {"--svg", svgs.string()});
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_NE(run.err.find("cannot write " + (svgs / "0001.svg").string() + ": Is a directory\n"), std::string::npos)
      << run.err;
  for (const char* name : {"0002.svg", "0003.svg", "0004.svg", "final.svg"}) {
    EXPECT_TRUE(fs::is_regular_file(svgs / name)) << name;
  }
  for (const auto& entry : fs::directory_iterator(svgs)) {
    EXPECT_EQ(entry.path().extension(), ".svg") << entry.path() << ": no partial file stays";
  }
}

TEST(DemoSvg, AFolderThatCannotBeMadeIsRefusedBeforeTheRun) {
  const fs::path file = test_support::output_folder() / "a-file";
  { std::ofstream(file) << "not a folder"; }
  const demotest::Run run = run_demo("svg-refused", "{ESC}", {"--svg", (file / "svg").string()});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("--svg: cannot create the folder"), std::string::npos) << run.err;
  EXPECT_TRUE(run.shot_names.empty()) << "nothing is made";
}

}  // namespace
