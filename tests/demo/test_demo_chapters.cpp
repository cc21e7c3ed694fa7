// Starting at a chapter (--chapter N): the chapters before it run unseen, so
// what is shown from there on is what a whole run shows; and --list-chapters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare.h"
#include "demo_reads.h"
#include "demo_run.h"

namespace {

using namespace demotest;
using test_support::same_picture;

// A chapter to start at, and whether the whole run it is compared with answers
// the question with O to see the step-by-step chapter (else N).
struct Start {
  int chapter;
  bool step_by_step;
};

// Every read of a whole run answered.
std::string whole_script(bool step_by_step) { return answering(reads_before(9, step_by_step), step_by_step); }

class StartAt : public testing::TestWithParam<Start> {};

TEST_P(StartAt, ShowsWhatAWholeRunShowsFromThere) {
  const Start& s = GetParam();
  const int reads_before_it = reads_before(s.chapter, s.step_by_step);
  const std::string script = whole_script(s.step_by_step);
  const std::vector<std::string> seed{"--seed", "3"};
  const demotest::Run whole = run_demo("whole-" + std::to_string(s.chapter), script, seed);
  std::vector<std::string> options = seed;
  options.insert(options.end(), {"--chapter", std::to_string(s.chapter)});
  const demotest::Run part = run_demo("from-" + std::to_string(s.chapter), script.substr(static_cast<std::size_t>(reads_before_it)), options);
  EXPECT_EQ(part.exit_code, 0);
  EXPECT_EQ(part.out, whole.out) << "the banner, as always";
  ASSERT_EQ(part.key_reads(), whole.key_reads() - reads_before_it);
  for (int n = 1; n <= part.key_reads(); ++n)
    EXPECT_TRUE(same_picture(part.shot(n), whole.shot(reads_before_it + n))) << "read " << n << " of the part";
  EXPECT_TRUE(same_picture(part.final_shot(), whole.final_shot()));
}

INSTANTIATE_TEST_SUITE_P(EveryChapter, StartAt,
                         testing::Values(Start{1, false}, Start{2, false}, Start{3, false}, Start{4, false},
                                         Start{5, false}, Start{6, false}, Start{7, false}, Start{8, true},
                                         Start{9, false}),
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
