// Starting at a chapter (--chapter N): the chapters before it run unseen, so
// what is shown from there on is what a whole run shows; and --list-chapters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo_run.h"

namespace {

using namespace demotest;

std::vector<char> bytes_of(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The key reads of a whole run before each chapter, and the script of that run:
// every prompt answered, N (or O, to see the step-by-step chapter) at the question.
struct Start {
  int chapter;
  int reads_before;
  bool step_by_step;
};

std::string whole_script(bool step_by_step) { return answers(53) + (step_by_step ? "O" + answers(52) : "N"); }

class StartAt : public testing::TestWithParam<Start> {};

TEST_P(StartAt, ShowsWhatAWholeRunShowsFromThere) {
  const Start& s = GetParam();
  const std::string script = whole_script(s.step_by_step);
  const std::vector<std::string> seed{"--seed", "3"};
  const demotest::Run whole = run_demo("whole-" + std::to_string(s.chapter), script, seed);
  std::vector<std::string> options = seed;
  options.insert(options.end(), {"--chapter", std::to_string(s.chapter)});
  const demotest::Run part = run_demo("from-" + std::to_string(s.chapter), script.substr(s.reads_before), options);
  EXPECT_EQ(part.exit_code, 0);
  EXPECT_EQ(part.out, whole.out) << "the banner, as always";
  ASSERT_EQ(part.key_reads(), whole.key_reads() - s.reads_before);
  for (int n = 1; n <= part.key_reads(); ++n) {
    const std::string shot = part.shots + "/" + part.shot_names[static_cast<std::size_t>(n - 1)];
    const std::string expected = whole.shots + "/" + whole.shot_names[static_cast<std::size_t>(s.reads_before + n - 1)];
    EXPECT_EQ(bytes_of(shot), bytes_of(expected)) << shot << " differs from " << expected;
  }
  EXPECT_EQ(bytes_of(part.shots + "/final.png"), bytes_of(whole.shots + "/final.png"));
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, StartAt,
                         testing::Values(Start{1, 0, false}, Start{2, 1, false}, Start{3, 11, false},
                                         Start{4, 16, false}, Start{5, 29, false}, Start{6, 42, false},
                                         Start{7, 52, false}, Start{8, 54, true}, Start{9, 54, false}),
                         [](const testing::TestParamInfo<Start>& info) {
                           return "Chapter" + std::to_string(info.param.chapter);
                         });

TEST(StartAt, TheLibraryStateOfTheChaptersBeforeCarriesOver) {
  // The butterfly leaves pause at 200 ms, so the theorem's frame takes 400 ms
  // to draw: a key typed 300 ms in is thrown away at its first prompt, and
  // Escape answers it. Started at chapter 5, the run must wait just the same.
  const std::string keys = "{WAIT 300}y{ESC}";
  EXPECT_EQ(run_demo("whole-pause", answers(29) + keys).key_reads(), 30);
  EXPECT_EQ(run_demo("from-5-pause", keys, {"--chapter", "5"}).key_reads(), 1);
  // Typed once the frame is drawn, the key answers that prompt.
  EXPECT_EQ(run_demo("from-5-later", "{WAIT 500}y{ESC}", {"--chapter", "5"}).key_reads(), 2);
}

TEST(StartAt, EscapeAtTheFirstPromptSeenEnds) {
  const demotest::Run run = run_demo("from-5-escape", "{ESC}x", {"--chapter", "5"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.key_reads(), 1);
}

TEST(StartAt, BadChapterNumbersAreUsageErrors) {
  for (const std::string value : {"0", "10", "x", "", "3.5", "-1", "07x"}) {
    const demotest::Run run = run_demo("bad-chapter", "", {"--chapter", value});
    EXPECT_EQ(run.exit_code, 2) << '"' << value << '"';
    EXPECT_NE(run.err.find("tortdemo: --chapter wants a whole number from 1 to 9, not \"" + value + "\""),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.key_reads(), 0);
  }
  const demotest::Run missing = run_demo("no-chapter", "", {"--chapter"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.err.find("--chapter needs a value"), std::string::npos) << missing.err;
}

TEST(ListChapters, NamesTheNineChaptersAndShowsNothing) {
  const demotest::Run run = run_demo("list", "", {"--list-chapters"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            "1  Présentation\n"
            "2  La tortue est un robot\n"
            "3  Quelques figures géométriques régulières\n"
            "4  Arcs, cercles et papillons\n"
            "5  Théorème du tour complet de la tortue\n"
            "6  Quelques dessins (non récursifs)\n"
            "7  Arbres et récursivité binaire\n"
            "8  Mécanisme de la récursivité binaire\n"
            "9  Au revoir\n");
  EXPECT_TRUE(run.shot_names.empty());
}

}  // namespace
