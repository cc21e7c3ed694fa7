// The interactive workshop end to end, headless through key scripts: every
// editing key against the same commands typed cleanly, the history kept across
// sessions, undo and redo against the session without the command, Escape,
// definitions over several lines, the help, the language, saving and loading.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "compare.h"
#include "demo_run.h"
#include "platform/cp437.h"
#include "platform/graph.h"
#include "workshop_run.h"

namespace {

namespace fs = std::filesystem;
using namespace cp437::literals;
using test_support::same_picture;
using workshoptest::TURTLE_WINDOW;
using workshoptest::workshop;

// All cases run in one session, one after another, so a line edited wrongly also shifts the
// drawing of those after it. The picture and the history are both compared, since a wrong line
// could happen to draw the same.
TEST(Workshop, EditingKeysGiveWhatTheCleanLinesGive) {
  struct Case {
    const char* keys;   // typed with editing keys
    const char* clean;  // the line they make
  };
  // In the third case the cursor goes from 7 back to 3, between X and Y: Backspace takes X, then
  // Home and two Rights lead to 2, where Delete takes Y. In the last case the second walk goes up
  // to TD 90 and AV 20, then down to TD 90 again.
  const Case CASES[] = {
      {"A 50{HOME}{RIGHT}V{ENTER}", "AV 50"},                                      // Home, Right, insertion
      {"D 45{HOME}T{END}{ENTER}", "TD 45"},                                        // Home, End
      {"AVXY 30{LEFT}{LEFT}{LEFT}{LEFT}{BS}{HOME}{RIGHT}{RIGHT}{DEL}{ENTER}", "AV 30"},  // Backspace, Delete
      {"AV 100{ESC}TG 20{ENTER}", "TG 20"},                                       // Escape forgets the line
      {"REPE{TAB}T{TAB}3 [AV 15 TD 120]{ENTER}", "REPETE 3 [AV 15 TD 120]"},       // Tab: listed, then completed
      {"répète 2 [re 10 tg 45]{ENTER}", "répète 2 [re 10 tg 45]"},                 // accented letters
      {"TD 90{ENTER}AV 20{ENTER}{UP}{UP}{ENTER}{UP}{UP}{DOWN}{ENTER}", "TD 90{ENTER}AV 20{ENTER}TD 90{ENTER}TD 90"},
  };
  std::string edited, clean;
  for (const Case& c : CASES) {
    // The edited keys bring their own ENTER, while a clean line gets its last one here.
    edited += c.keys;
    clean += std::string(c.clean) + "{ENTER}";
  }
  const auto a = workshop("editing", edited);
  const auto b = workshop("editing-clean", clean);
  ASSERT_EQ(a.exit_code, 0) << a.err;
  ASSERT_EQ(b.exit_code, 0) << b.err;
  // Only the turtle's window is compared, because the text around it differs: the edited session
  // also shows the names listed by Tab.
  EXPECT_TRUE(same_picture(a.final_shot(), b.final_shot(), TURTLE_WINDOW));
  // REPE fits two names, so the first Tab lists them. The added T leaves one, and the second Tab
  // completes it with a space, which is why the 3 follows directly in the keys.
  EXPECT_NE(a.out.find("\nREPETE REPEAT\n"), std::string::npos) << "Tab lists the names that fit:\n" << a.out;
  // What was entered is what the clean session entered, line for line.
  EXPECT_EQ(workshoptest::history_of("editing"), workshoptest::history_of("editing-clean"));
  // The line dropped with Escape is absent. TD 90 ran twice in a row at the end but stands there
  // once, as the history keeps no immediate repeats.
  EXPECT_EQ(workshoptest::history_of("editing-clean"),
            "AV 50\nTD 45\nAV 30\nTG 20\nREPETE 3 [AV 15 TD 120]\nrépète 2 [re 10 tg 45]\nTD 90\nAV 20\nTD 90\n");
}

TEST(Workshop, TheHistoryCarriesOverToTheNextSession) {
  // The state must go first, or lines left by an earlier run of this test would be found by the
  // walk and by the final comparison.
  workshoptest::clear_state("history");
  ASSERT_EQ(workshop("history", "AV 40{ENTER}TD 30{ENTER}", {"--lang", "fr"}, false).exit_code, 0);
  // The walk starts from AV 40, TD 30: two Ups reach AV 40, and entering it adds a third line, so
  // the next two Ups reach TD 30. Only the lines carry over, not the drawing, so the picture
  // equals that of a session that typed both once.
  const auto next = workshop("history", "{UP}{UP}{ENTER}{UP}{UP}{ENTER}", {"--lang", "fr"}, false);
  const auto clean = workshop("history-clean", "AV 40{ENTER}TD 30{ENTER}");
  EXPECT_TRUE(same_picture(next.final_shot(), clean.final_shot(), TURTLE_WINDOW));
  EXPECT_EQ(workshoptest::history_of("history"), "AV 40\nTD 30\nAV 40\nTD 30\n");
}

// A hundred different commands, some with random numbers and a procedure.
std::string commands(int count) {
  // Defines a procedure first, so that replaying the session has to restore a definition as well
  // as moves.
  std::string keys = "POUR TRAIT :N{ENTER}AV :N TD 1{ENTER}FIN{ENTER}";
  // The keys for a smaller count are a prefix of those for a larger one, which the undo test
  // relies on. For i = 10 the line is COULEUR 11 AV 13 TD 10 TRAIT HASARD 30; the colour stays
  // within 1 to 15, so no line is drawn in black.
  for (int i = 1; i <= count; ++i) {
    keys += "COULEUR " + std::to_string(1 + i % 15) + " AV " + std::to_string(3 + i % 11) + " TD " +
            std::to_string(i * 37 % 360) + (i % 10 == 0 ? " TRAIT HASARD 30" : "") + "{ENTER}";
  }
  return keys;
}

TEST(Workshop, UndoAfterAHundredCommandsGivesTheScreenOfTheFirstNinetyNine) {
  const std::string ctrl_z = "→", ctrl_y = "↓";  // the code page's glyphs of bytes 26 and 25
  // The sessions to be compared share a seed; otherwise HASARD would give them different lengths
  // and the pictures would differ for reasons other than undo.
  const auto undone = workshop("undo-100", commands(100) + ctrl_z, {"--lang", "fr", "--seed", "5"});
  const auto first_99 = workshop("undo-99", commands(99), {"--lang", "fr", "--seed", "5"});
  // Undo and redo are typed as words here and given as keys below; both ways must lead to the
  // screen of all hundred commands.
  const auto redone = workshop("redo-100", commands(100) + "ANNULE{ENTER}REFAIS{ENTER}", {"--lang", "fr", "--seed", "5"});
  const auto all_100 = workshop("all-100", commands(100), {"--lang", "fr", "--seed", "5"});
  ASSERT_EQ(undone.exit_code, 0) << undone.err;
  EXPECT_TRUE(same_picture(undone.final_shot(), first_99.final_shot(), TURTLE_WINDOW));
  EXPECT_TRUE(same_picture(redone.final_shot(), all_100.final_shot(), TURTLE_WINDOW));
  // If the last command left no mark, the comparisons above would pass even with an undo that did
  // nothing.
  EXPECT_FALSE(same_picture(all_100.final_shot(), first_99.final_shot(), TURTLE_WINDOW)) << "the 100th draws";
  const auto redo_key = workshop("redo-key", commands(100) + ctrl_z + ctrl_y, {"--lang", "fr", "--seed", "5"});
  EXPECT_TRUE(same_picture(redo_key.final_shot(), all_100.final_shot(), TURTLE_WINDOW));
}

TEST(Workshop, NothingToUndoOrRedoIsSaid) {
  // ANNULE comes before any command, and REFAIS after a command that was never undone, so both
  // find nothing to work on.
  const auto run = workshop("undo-nothing", "ANNULE{ENTER}AV 10{ENTER}REFAIS{ENTER}");
  EXPECT_NE(run.out.find("Rien à annuler.\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Rien à refaire.\n"), std::string::npos) << run.out;
}

TEST(Workshop, EscapeStopsAProgramWithinOneCommandAndTheDrawingStays) {
  // Every move and turn waits 10 ms; Escape comes 105 ms after the program began.
  const std::string start = "LENTEUR 10{ENTER}REPETE 1000 [AV 1 TD 1]{ENTER}{WAIT 105}{ESC}";
  const auto run = workshop("escape", start + "ECRIS CAP{ENTER}");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("Arrêté (Échap).\n"), std::string::npos) << run.out;
  // 10 or 11 commands ran: 5 turns of one degree.
  EXPECT_NE(run.out.find("? ECRIS CAP\n5\n"), std::string::npos) << run.out;
  // Undo replays the stopped program where it stopped.
  const auto stopped = workshop("escape-only", start);
  // Undoing AV 80 must bring back the partial drawing, not the one that all 1000 repeats would
  // give.
  const auto undone = workshop("escape-undo", start + "AV 80{ENTER}ANNULE{ENTER}");
  EXPECT_TRUE(same_picture(undone.final_shot(), stopped.final_shot(), TURTLE_WINDOW));
}

TEST(Workshop, DefinitionsOverSeveralLinesShowTheOpenDefinition) {
  // The lines of the definition are stored and draw nothing; only CARRE 60 does, which is why the
  // plain REPETE with 60 in place of :C must give the same picture.
  const auto run = workshop("definition", "POUR CARRE :C{ENTER}REPETE 4 [AV :C TD 90]{ENTER}FIN{ENTER}CARRE 60{ENTER}");
  const auto clean = workshop("definition-clean", "REPETE 4 [AV 60 TD 90]{ENTER}");
  EXPECT_NE(run.out.find("? POUR CARRE :C\nCARRE> REPETE 4 [AV :C TD 90]\nCARRE> FIN\n? CARRE 60\n"), std::string::npos)
      << run.out;
  EXPECT_TRUE(same_picture(run.final_shot(), clean.final_shot(), TURTLE_WINDOW));
  // The prompt while the definition is open, on the screen.
  const auto open = workshop("definition-open", "POUR CARRE :C{ENTER}");
  EXPECT_TRUE(test_support::text_at(open.final_shot(), workshoptest::INPUT_X, workshoptest::INPUT_Y, "CARRE> ",
                                    demotest::yellow));
}

TEST(Workshop, ErrorsAreToldInTheLearnersLanguage) {
  const auto fr = workshop("error-fr", "AVANSE 10{ENTER}POUR A{ENTER}AV{ENTER}FIN{ENTER}");
  EXPECT_NE(fr.out.find("AVANSE : mot inconnu. Vouliez-vous dire AVANCE ?\n"), std::string::npos) << fr.out;
  EXPECT_NE(fr.out.find("ligne 2 : AV : il manque une entrée"), std::string::npos) << fr.out;
  const auto en = workshop("error-en", "FD{ENTER}", {"--lang", "en"});
  EXPECT_NE(en.out.find("FD: not enough inputs"), std::string::npos) << en.out;
}

TEST(Workshop, HelpPanelAndOneCommandExplained) {
  const auto run = workshop("help", "{F1}{ESC}AIDE AV{ENTER}HELP BOGUS{ENTER}");
  // The help names a command by its French and English forms and the library's own name, so the
  // learner can find it under each of them.
  EXPECT_NE(run.out.find("? AIDE AV\nAVANCE, AV (FORWARD, FD), forwrd n  avance de n pas\n  exemple : AV 50\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("BOGUS : commande inconnue."), std::string::npos) << run.out;
  // The panel at the first key read after F1 (two reads: an extended key).
  const auto panel = run.shot(3);
  EXPECT_TRUE(test_support::text_at(panel, 17, 30, "Aide : AIDE nom explique une commande", demotest::yellow));
  EXPECT_TRUE(test_support::text_at(panel, 17, 46, "AVANCE, AV n", graph::WHITE));
  // Closed, the drawing is back as it was.
  const auto before = workshop("help-before", "AV 50{ENTER}");
  const auto after = workshop("help-after", "AV 50{ENTER}{F1}{SPACE}{SPACE}{SPACE}");
  EXPECT_TRUE(same_picture(after.final_shot(), before.final_shot(), TURTLE_WINDOW));
}

TEST(Workshop, TheLanguageSwitchesAndEveryNameKeepsWorking) {
  // The three names stand for the same move, so 30 + 30 + 30 steps must draw the same line as AV
  // 90 below.
  const auto run = workshop("language", "LANGUE EN{ENTER}AVANSE{ENTER}AV 30 FD 30 forwrd 30{ENTER}");
  // The switch holds from its own reply on, which is already in English.
  EXPECT_NE(run.out.find("Messages in English.\n? AVANSE\nAVANSE: unknown word. Did you mean AVANCE?\n"), std::string::npos) << run.out;
  // The title is centred on the 640 pixel wide screen in 8 pixel characters: 15 letters start at
  // (640 - 120) / 2 = 260, and the 14 of the French title at 264.
  EXPECT_TRUE(test_support::text_at(run.final_shot(), 260, 4, "Tortel Workshop", demotest::yellow));
  const auto clean = workshop("language-clean", "AV 90{ENTER}");
  EXPECT_TRUE(same_picture(run.final_shot(), clean.final_shot(), TURTLE_WINDOW));
  const auto fr = workshop("language-title", "");
  EXPECT_TRUE(test_support::text_at(fr.final_shot(), 264, 4, "Atelier Tortel", demotest::yellow));
}

TEST(Workshop, SaveWritesTheSessionAndLoadRunsIt) {
  const fs::path folder = fs::path(TORTEL_BINARY_DIR) / "tests" / "atelier" / "save";
  // A file left by an earlier run could otherwise pass for the one this session has to write.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The current folder belongs to the whole test process, so it is put back right after the two
  // sessions and before the checks; later tests would otherwise run from the wrong place.
  const fs::path here = fs::current_path();
  fs::current_path(folder);  // the workshop saves to the current folder
  const auto saved = workshop("save", "POUR CARRE :C{ENTER}REPETE 4 [AV :C TD 90]{ENTER}FIN{ENTER}CARRE 50{ENTER}"
                                      "TD 45 CARRE 30{ENTER}SAUVE \"essai{ENTER}SAUVE \"../x{ENTER}");
  // A new session starts with no drawing and no definitions, so an equal picture can come only
  // from the loaded file. The failed second load must leave that drawing alone.
  const auto loaded = workshop("load", "CHARGE \"essai{ENTER}CHARGE \"absent{ENTER}");
  fs::current_path(here);
  std::ifstream in(folder / "essai.logo", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The file holds the definition and the commands as typed, but not the SAUVE lines, so loading
  // it does not save again.
  EXPECT_EQ(text.str(), "POUR CARRE :C\nREPETE 4 [AV :C TD 90]\nFIN\nCARRE 50\nTD 45 CARRE 30\n");
  EXPECT_NE(saved.out.find("SAUVE veut un nom de fichier sans dossier"), std::string::npos) << saved.out;
  EXPECT_NE(loaded.out.find("Impossible de lire absent.logo"), std::string::npos) << loaded.out;
  EXPECT_TRUE(same_picture(loaded.final_shot(), saved.final_shot(), TURTLE_WINDOW));
}

// A file's error names its line, even in a file of one line without a line
// break; a typed line's does not.
TEST(Workshop, ErrorsInALoadedFileNameTheirLine) {
  const fs::path folder = fs::path(TORTEL_BINARY_DIR) / "tests" / "atelier" / "load-errors";
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "un.logo", std::ios::binary) << "AV 10 AVANSE 3";
  std::ofstream(folder / "deux.logo", std::ios::binary) << "AV 10\nAVANSE 3\n";
  const fs::path here = fs::current_path();
  fs::current_path(folder);
  const auto run = workshop("load-errors", "CHARGE \"un{ENTER}CHARGE \"deux{ENTER}AVANSE 3{ENTER}");
  fs::current_path(here);
  const std::string told = "AVANSE : mot inconnu. Vouliez-vous dire AVANCE ?\n";
  EXPECT_NE(run.out.find("? CHARGE \"un\nligne 1 : " + told), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("? CHARGE \"deux\nligne 2 : " + told), std::string::npos) << run.out;
  // The message has to follow the typed line directly, so a line number in front of it would make
  // this search fail.
  EXPECT_NE(run.out.find("? AVANSE 3\n" + told), std::string::npos) << run.out;
}

TEST(Workshop, WatchRunsTheFile) {
  const fs::path file = fs::path(TORTEL_BINARY_DIR) / "tests" / "atelier" / "watched.logo";
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "REPETE 5 [AV 60 TD 144]\n";
  // No keys are given: the drawing must come from the watched file alone.
  const auto watched = workshop("watch", "", {"--lang", "fr", "--watch", file.string()});
  const auto typed = workshop("watch-typed", "REPETE 5 [AV 60 TD 144]{ENTER}");
  ASSERT_EQ(watched.exit_code, 0) << watched.err;
  EXPECT_TRUE(same_picture(watched.final_shot(), typed.final_shot(), TURTLE_WINDOW));
  const auto missing = workshop("watch-missing", "", {"--lang", "fr", "--watch", file.string() + ".none"});
  // A missing watched file ends with 1, unlike a missing program on the command line, which ends
  // with 2.
  EXPECT_EQ(missing.exit_code, 1);
}

}  // namespace
