// atelier end to end, headless: the examples in both languages draw the same
// pictures as the README shows and trace the same commands; --check, usage
// and program errors with their exit codes and messages; the step limit; the
// trace's lines and its repeatability; a program on standard input; the key
// wait at the end and the turtle's panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "compare.h"
#include "demo_run.h"

namespace {

namespace fs = std::filesystem;
using AtelierRun = demotest::Run;

// The path points into the source tree, so the tests run the example files themselves and not
// copies of them.
fs::path example(const std::string& name) { return fs::path(TORTEL_SOURCE_DIR) / "examples" / "logo" / (name + ".logo"); }

// Reads in binary so that comparisons hold byte for byte. A file that cannot be opened gives an
// empty string and no error, so a caller comparing two files must also check that one of them has
// content.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Leaving keys out hands on no key script at all, which is not the same as a script with keys in
// it: the last test expects no key reads in the first case and two in the second.
AtelierRun atelier(const std::string& name, const std::vector<std::string>& options, const std::string& input = "",
            const std::optional<std::string>& keys = std::nullopt) {
  return demotest::run_program("atelier", "atelier-" + name, keys, options, input);
}

// A program written to the run's own file.
fs::path program_file(const std::string& name, const std::string& text) {
  // The file lies in the build tree, which leaves the source tree unchanged. A second call with
  // the same name overwrites the first program.
  const fs::path path = fs::path(TORTEL_BINARY_DIR) / "tests" / "demo" / "runs" / (name + ".logo");
  fs::create_directories(path.parent_path());
  // The temporary stream is closed, and so flushed, at the end of this statement; the whole text
  // is on disk before the path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// One program under its two file names. The English name also picks the README picture, so both
// languages are held to the same image.
struct Pair {
  const char* french;
  const char* english;
  const char* printed;  // what both print
};
const Pair EXAMPLES[] = {
    {"carre", "square", ""},     {"etoile", "star", "2\n"},       {"rosace", "rosette", ""},
    {"arbre", "tree", ""},       {"papillon", "butterfly", ""},   {"theoreme", "theorem", "7\n"},
};

TEST(Atelier, ExamplesDrawTheReadmePicturesInBothLanguages) {
  for (const Pair& pair : EXAMPLES) {
    // Trace files are named after the example, and the two names of a pair differ, so the second
    // run cannot overwrite the first trace before they are compared.
    const fs::path trace_fr = fs::path(TORTEL_BINARY_DIR) / "tests" / "demo" / "runs" / (std::string(pair.french) + ".trace");
    const fs::path trace_en = fs::path(TORTEL_BINARY_DIR) / "tests" / "demo" / "runs" / (std::string(pair.english) + ".trace");
    const AtelierRun fr = atelier(pair.french, {example(pair.french).string(), "--trace", trace_fr.string()});
    const AtelierRun en = atelier(pair.english, {example(pair.english).string(), "--trace", trace_en.string()});
    ASSERT_EQ(fr.exit_code, 0) << pair.french << fr.err;
    ASSERT_EQ(en.exit_code, 0) << pair.english << en.err;
    EXPECT_EQ(fr.out, pair.printed);
    EXPECT_EQ(en.out, pair.printed);
    const auto readme = test_support::Shot::load(
        (fs::path(TORTEL_SOURCE_DIR) / "docs" / "images" / ("logo-" + std::string(pair.english) + ".png")).string());
    EXPECT_TRUE(test_support::same_picture(fr.final_shot(), readme)) << pair.french;
    EXPECT_TRUE(test_support::same_picture(en.final_shot(), readme)) << pair.english;
    // The library's names make the two traces the same text, but for the lines the commands came from.
    const auto without_lines = [](const std::string& trace) {
      // Keeps the part of a line from its command on: {"line":2,"command":"forwrd" becomes
      // ,"command":"forwrd". On a line without that key find returns npos and substr throws, so
      // the test fails instead of skipping the line.
      std::string out;
      std::istringstream lines(trace);
      for (std::string line; std::getline(lines, line);) out += line.substr(line.find(",\"command\"")) + "\n";
      return out;
    };
    const std::string french_trace = read_file(trace_fr);
    // Two missing traces would both read as empty and compare equal; this check rules that out.
    EXPECT_FALSE(french_trace.empty());
    EXPECT_EQ(without_lines(french_trace), without_lines(read_file(trace_en))) << pair.french;
  }
}

TEST(Atelier, TraceLinesAndTheirRepeatability) {
  // ECRIS leaves no line in the expected trace, which has one line for COULEUR and two for each of
  // the two turns of REPETE. Its random number goes to the output instead, where equal seeds must
  // give equal text.
  const fs::path path = program_file("trace", "COULEUR 14\nREPETE 2 [AV 100 TD 90]\nECRIS HASARD 1000\n");
  const fs::path first = path.string() + ".1", second = path.string() + ".2";
  const AtelierRun a = atelier("trace-1", {path.string(), "--trace", first.string(), "--seed", "7"});
  const AtelierRun b = atelier("trace-2", {path.string(), "--trace", second.string(), "--seed", "7"});
  ASSERT_EQ(a.exit_code, 0) << a.err;
  EXPECT_EQ(read_file(first), read_file(second));
  EXPECT_EQ(a.out, b.out);
  // The moves can be followed by hand: from (320, 240) at heading 0, 100 steps up lead to y 140,
  // and after the right turn of 90 the next 100 lead to x 420. Commands repeated by REPETE keep
  // the line they are written on, here 2.
  EXPECT_EQ(read_file(first),
            "{\"line\":1,\"command\":\"setcolor\",\"inputs\":[14],\"before\":{\"x\":320,\"y\":240,\"heading\":0},"
            "\"after\":{\"x\":320,\"y\":240,\"heading\":0},\"pen\":true,\"color\":14}\n"
            "{\"line\":2,\"command\":\"forwrd\",\"inputs\":[100],\"before\":{\"x\":320,\"y\":240,\"heading\":0},"
            "\"after\":{\"x\":320,\"y\":140,\"heading\":0},\"pen\":true,\"color\":14}\n"
            "{\"line\":2,\"command\":\"turnright\",\"inputs\":[90],\"before\":{\"x\":320,\"y\":140,\"heading\":0},"
            "\"after\":{\"x\":320,\"y\":140,\"heading\":90},\"pen\":true,\"color\":14}\n"
            "{\"line\":2,\"command\":\"forwrd\",\"inputs\":[100],\"before\":{\"x\":320,\"y\":140,\"heading\":90},"
            "\"after\":{\"x\":420,\"y\":140,\"heading\":90},\"pen\":true,\"color\":14}\n"
            "{\"line\":2,\"command\":\"turnright\",\"inputs\":[90],\"before\":{\"x\":420,\"y\":140,\"heading\":90},"
            "\"after\":{\"x\":420,\"y\":140,\"heading\":180},\"pen\":true,\"color\":14}\n");
}

TEST(Atelier, CheckReportsEveryErrorWithoutRunning) {
  const fs::path good = example("carre");
  const AtelierRun ok = atelier("check-ok", {"--check", good.string(), "--lang", "fr"});
  EXPECT_EQ(ok.exit_code, 0);
  EXPECT_EQ(ok.out, good.string() + " : aucune erreur\n");
  EXPECT_TRUE(ok.shot_names.empty()) << "nothing was shown";

  const fs::path bad = program_file("check-bad", "AVANSE 10\nREPETE 4 [AV 10\n");
  const AtelierRun fr = atelier("check-bad-fr", {"--check", bad.string(), "--lang", "fr"});
  EXPECT_EQ(fr.exit_code, 1);
  // Lines and columns count from 1: in "REPETE 4 [" the bracket is the tenth character. The source
  // line is shown indented by four, so the caret stands after 4 + 9 spaces.
  EXPECT_EQ(fr.err, bad.string() + ":1:1: AVANSE : mot inconnu. Vouliez-vous dire AVANCE ?\n    AVANSE 10\n    ^\n" +
                        bad.string() + ":2:10: [ n'est jamais refermé.\n    REPETE 4 [AV 10\n             ^\n");
  const AtelierRun en = atelier("check-bad-en", {"--check", bad.string(), "--lang", "en"});
  EXPECT_EQ(en.exit_code, 1);
  // Only the message changes with the language; the name suggested for the misspelt word is still
  // the French one.
  EXPECT_NE(en.err.find(":1:1: AVANSE: unknown word. Did you mean AVANCE?"), std::string::npos) << en.err;
  EXPECT_NE(en.err.find(":2:10: [ is never closed."), std::string::npos) << en.err;
}

// Goes through the shell instead of atelier() because the run must lack both display variables,
// which env -u removes for this one command.
TEST(Atelier, CheckNeedsNoDisplay) {
  // Without --headless and without a display a run would end with code 3.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + (fs::path(TORTEL_BINARY_DIR) / "atelier").string() +
                              "' --check '" + example("tree").string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not an exit code; WEXITSTATUS means something only once the
  // process is known to have exited normally.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Atelier, LanguageComesFromTheEnvironment) {
  // FD is an English command name, yet the first run must complain in French: the messages follow
  // LC_ALL, not the words of the program.
  const fs::path bad = program_file("lang-env", "FD\n");
  ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
  const AtelierRun fr = atelier("lang-env-fr", {"--check", bad.string()});
  ::setenv("LC_ALL", "C", 1);
  const AtelierRun en = atelier("lang-env-en", {"--check", bad.string()});
  ::unsetenv("LC_ALL");
  EXPECT_NE(fr.err.find("FD : il manque une entrée"), std::string::npos) << fr.err;
  EXPECT_NE(en.err.find("FD: not enough inputs"), std::string::npos) << en.err;
}

TEST(Atelier, UsageErrorsEndWithCodeTwo) {
  // Without a program the workshop opens (tests/atelier/test_workshop.cpp); with --check or --trace one is needed.
  const std::vector<std::vector<std::string>> CASES = {
      {"--check"},
      {"--trace", "out.trace"},
      {example("carre").string(), "--watch", example("carre").string()},
      {example("carre").string(), "--lang", "de"},
      {example("carre").string(), "--max-steps", "many"},
      {example("carre").string(), example("square").string()},
      {(fs::path(TORTEL_BINARY_DIR) / "no-such-program.logo").string()},
  };
  // The cases share one run name, so a run's results are checked before the next one starts.
  for (const auto& options : CASES) {
    const AtelierRun run = atelier("usage", options);
    // Code 2 keeps a wrong command line apart from an error in the program itself, which ends with
    // 1.
    EXPECT_EQ(run.exit_code, 2) << run.err;
    EXPECT_FALSE(run.err.empty());
  }
}

TEST(Atelier, ProgramErrorsStopWithCodeOneAndKeepTheDrawing) {
  // F multiplies its input by 1000 at each call, so AV gets 10, then 10000, then 10000000. The
  // third is beyond 32767, which is why the message lists three nested calls of F.
  const fs::path path = program_file("runtime", "POUR F :n\n  AV :n\n  F :n * 1000\nFIN\nF 10\n");
  const AtelierRun run = atelier("runtime", {path.string(), "--lang", "fr"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, path.string() + ":2:3: AV : 10000000 est hors des limites (-32768 à 32767).\n      AV :n\n      ^\n" +
                         "  dans F, appelé par F, appelé par F\n");
  // The moves of 10 and 10000 steps were drawn before the third, of 10000000, was refused.
  EXPECT_GT(test_support::count(run.final_shot(), 15, run.final_shot().whole()), 100);
}

TEST(Atelier, StepLimitEndsEndlessProgramsHeadless) {
  // The repeat count is far beyond the limit of 3000, so only the limit can end this run.
  const fs::path path = program_file("endless", "REPETE 1e12 [AV 1 TD 1]\n");
  const AtelierRun limited = atelier("endless", {path.string(), "--max-steps", "3000", "--lang", "en"});
  EXPECT_EQ(limited.exit_code, 1);
  EXPECT_NE(limited.err.find(": Program stopped after 3000 steps (the --max-steps limit)."), std::string::npos)
      << limited.err;
  // Headless, a limit holds by default.
  const AtelierRun default_limit = atelier("endless-default", {program_file("busy", "TANTQUE [VRAI] []\n").string()});
  EXPECT_EQ(default_limit.exit_code, 1);
  // The loop has an empty body and draws nothing, so this also shows that the turns of such a loop
  // count towards the limit.
  EXPECT_NE(default_limit.err.find("10000000"), std::string::npos) << default_limit.err;
}

TEST(Atelier, ProgramFromStandardInput) {
  // A lone "-" stands for standard input in the place of the program's path.
  const AtelierRun run = atelier("stdin", {"-", "--lang", "en"}, "PRINT 6 * 7\nFD 10\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "42\n");
}

TEST(Atelier, WaitsForAKeyAtTheEndAndShowsThePanelOnAKey) {
  // The panel opens between two moves, so the program has to go on drawing after it closes.
  const fs::path path = program_file("panel", "AV 50\nINFOTORTUE\nAV 20\n");
  // Without keys the panel closes at once and the program ends by itself.
  const AtelierRun alone = atelier("panel-alone", {path.string()});
  EXPECT_EQ(alone.exit_code, 0) << alone.err;
  EXPECT_EQ(alone.key_reads(), 0);
  // With keys: one for the panel (its shot shows it), one for the end.
  const AtelierRun keyed = atelier("panel-keys", {path.string()}, "", "ab");
  EXPECT_EQ(keyed.exit_code, 0) << keyed.err;
  // An ASSERT, because the shots read below exist only if both key reads took place.
  ASSERT_EQ(keyed.key_reads(), 2);
  EXPECT_TRUE(test_support::all(keyed.shot(1), 1, {10, 50, 300, 50}));  // the panel's blue face, under its text
  // The wait at the end adds nothing to the picture: the shot at its key read is already the final
  // one.
  EXPECT_TRUE(test_support::same_picture(keyed.shot(2), keyed.final_shot()));
  // The panel leaves no trace either, whether a key closed it or it closed by itself.
  EXPECT_TRUE(test_support::same_picture(alone.final_shot(), keyed.final_shot()));
}

}  // namespace
