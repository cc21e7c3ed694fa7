// Logo programs on the headless screen: each draws what the same library calls
// draw on a fresh screen, every command under every one of its names, inputs
// rounded half away from zero, values and variables, runtime errors in both
// languages with their chain of procedures, the limits, and a stop asked for
// before a command.
#include <cmath>
#include <map>

#include "logo_run.h"
#include "platform/crt.h"

namespace {

using logo::Language;
using logo_test::expect_same_as_library;
using logo_test::run;

// Each test starts from a screen freshly opened by SetUp, because the turtle, the pen and the
// pause are global state of the library and would carry over. A test hands a Logo text to run,
// which returns the error if there was one, the step count, whether it was stopped, and a recorder
// of commands and printed lines. The screen and turtle are then read back and compared with direct
// library calls or with expected values.
class LangRun : public testing::Test {
 protected:
  void SetUp() override { logo_test::open_screen(); }
};

// The chapter-7 tree as the library's own program draws it.
void library_tree(double l, double limit) {
  // Tested before any move, so a call that is too short leaves the turtle untouched. With l = 100
  // and limit 10 the lengths 100, 50, 25 and 12.5 draw and 6.25 returns; with limit 25 a length of
  // exactly 25 still draws.
  if (l < limit) return;
  // Only the move is rounded, 12.5 becoming 13; the recursion halves the unrounded l, as the Logo
  // procedure does with round :l and :l / 2.
  tortel::forwrd(static_cast<std::int16_t>(std::round(l)));
  tortel::turnright(45);
  library_tree(l / 2, limit);
  tortel::turnleft(90);
  library_tree(l / 2, limit);
  // Right 45, left 90, right 45 add up to nothing, and the step back undoes the rounded step
  // forward. Each call thus ends with the place and heading it began with, which the caller relies
  // on for its second branch.
  tortel::turnright(45);
  tortel::back(static_cast<std::int16_t>(std::round(l)));
}

// Each case pairs a program with the library calls that must give the same result. The programs
// mix French and English names, long and short forms, so the pairs also check which library call a
// name leads to.
TEST_F(LangRun, ProgramsDrawWhatTheLibraryDraws) {
  const std::pair<const char*, std::function<void()>> CASES[] = {
      {"RÉPÈTE 4 [AV 100 TD 90]",
       [] {
         for (int i = 0; i < 4; ++i) {
           tortel::forwrd(100);
           tortel::turnright(90);
         }
       }},
      {"FIXEPOS [100 50] FIXECAP 45 AV 30 FIXECAP -90 AV 10",
       [] {
         // FIXEPOS changes the position only, so the current heading is passed back in to keep it.
         tortel::setposxyh(100, 50, tortel::heading);
         tortel::turnright(45);
         tortel::forwrd(30);
         // FIXECAP sets an absolute heading: -90 is 270, and from 45 that is a right turn of 225.
         tortel::turnright(270 - 45);
         tortel::forwrd(10);
       }},
      {"LC AV 50 BC TG 30 RE 20 ORIGINE",
       [] {
         tortel::penup();
         tortel::forwrd(50);
         tortel::pendown();
         tortel::turnleft(30);
         tortel::back(20);
         tortel::origin();
       }},
      {"COULEUR \"rouge AV 20 ARCDROIT 90 100 \"jaune ARCGAUCHE 45 50 4 CERCLEDROIT 30 \"green CERCLEGAUCHE 40 3",
       [] {
         // A colour may be a number or a word in either language: here \"rouge is 4, \"jaune 14
         // and \"green 2.
         graph::setcolor(4);
         tortel::forwrd(20);
         tortel::arcr(90, 100, 14);
         tortel::arcl(45, 50, 4);
         tortel::circler(30, 2);
         tortel::circlel(40, 3);
       }},
      {"POLYDROIT 5 80 14 POLYGAUCHE 6 50 \"bleuclair pr 3 40 2 pl 7 30 5",
       [] {
         tortel::polyright(5, 80, 14);
         tortel::polyleft(6, 50, 9);
         tortel::polyright(3, 40, 2);
         tortel::polyleft(7, 30, 5);
       }},
      {"ELLIPSEHAUTGAUCHE 270 50 25 1 ELLIPSEUPRIGHT 270 25 50 2 ELLIPSEBASGAUCHE 180 50 20 3 "
       "ellipsedr 180 20 50 4 ELLIPSEDROITE 360 60 20 5 ELLIPSELEFT 360 40 40 6",
       [] {
         tortel::ellipsehl(270, 50, 25, 1);
         tortel::ellipsehr(270, 25, 50, 2);
         tortel::ellipsedl(180, 50, 20, 3);
         tortel::ellipsedr(180, 20, 50, 4);
         tortel::ellipser(360, 60, 20, 5);
         tortel::ellipsel(360, 40, 40, 6);
       }},
      {"FENETRE 100 100 400 300 AV 500 windturtle 10 10 300 200 \"faux RE 300",
       [] {
         tortel::windturtle(100, 100, 400, 300, true);
         tortel::forwrd(500);
         tortel::windturtle(10, 10, 300, 200, false);
         tortel::back(300);
       }},
      {"CONSTRUCTION \"vrai \"faux \"true ARCDROIT 90 60 5 escs 1 = 1 NON VRAI FAUX arcl 90 60 6",
       [] {
         // Truth values may come as quoted words in either language, as bare VRAI and FAUX, or as
         // the result of a comparison or of NON. The second call's 1 = 1, NON VRAI and FAUX give
         // true, false, false.
         tortel::escs(true, false, true);
         tortel::arcr(90, 60, 5);
         tortel::escs(true, false, false);
         tortel::arcl(90, 60, 6);
       }},
      {"POLYDROIT 4 100 15 TD 45 LC AV 20 BC REMPLIS 12 15 MT FILL 1 15 paint 2 12 3",
       [] {
         tortel::polyright(4, 100, 15);
         tortel::turnright(45);
         tortel::penup();
         tortel::forwrd(20);
         tortel::pendown();
         // The fill commands with two inputs correspond to a third argument of 1; paint itself is
         // given all three.
         tortel::paint(12, 15, 1);
         tortel::showturtle();
         tortel::paint(1, 15, 1);
         // The program has a single MT, yet the turtle is shown again here: FILL has to leave a
         // shown turtle shown, which takes this extra call on the library side. The direct paint
         // that follows is matched without one.
         tortel::showturtle();
         tortel::paint(2, 12, 3);
       }},
      {"MT AV 10 CT ORIGINE MONTRETORTUE setposxyh 10 20 30 spxyh 40 50 725 VE",
       [] {
         tortel::showturtle();
         tortel::forwrd(10);
         tortel::hideturtle();
         tortel::origin();
         tortel::showturtle();
         tortel::setposxyh(10, 20, 30);
         tortel::spxyh(40, 50, 725);
         tortel::clearscr();
       }},
      // Inputs are rounded half away from zero, as the library rounds.
      {"AV 2.5 TD 0.5 AV -2.5 RE 1.5 TG 89.5 AV 0.49",
       [] {
         tortel::forwrd(3);
         tortel::turnright(1);
         tortel::forwrd(-3);
         tortel::back(2);
         tortel::turnleft(90);
         tortel::forwrd(0);
       }},
      // The tree of chapter 7, written as the demo's procedure is.
      {"POUR ARBRE :l\n"
       "  SI :l < 10 [STOP]\n"
       "  fd round :l turnright 45\n"
       "  ARBRE :l / 2\n"
       "  turnleft 90\n"
       "  ARBRE :l / 2\n"
       "  turnright 45 back round :l\n"
       "FIN\n"
       "pu bk 100 st pd\n"
       "ARBRE 100\n",
       [] {
         tortel::pu();
         tortel::bk(100);
         tortel::st();
         tortel::pd();
         library_tree(100, 10);
       }},
      // The step-by-step chapter's arbre, with its limit of 25.
      {"to arbre :l\n"
       "if :l < 25 [stop]\n"
       "fd(round :l) turnright(45)\n"
       "arbre(:l/2)\n"
       "turnleft(90)\n"
       "arbre(:l/2)\n"
       "turnright(45) back(round :l)\n"
       "end\n"
       "arbre 100\n",
       [] { library_tree(100, 25); }},
  };
  for (const auto& [text, library] : CASES) expect_same_as_library(text, library);
}

// Inputs for one call of each turtle command (the library's name).
const std::map<std::string, std::string> SAMPLE_INPUTS{
    {"forwrd", "50"}, {"back", "40"}, {"turnright", "30"}, {"turnleft", "20"}, {"setposxyh", "10 20 30"},
    {"SETHEADING", "100"}, {"SETPOS", "[100 200]"}, {"setcolor", "4"}, {"arcr", "90 50 3"},
    {"arcl", "90 50 3"}, {"circler", "30 2"}, {"circlel", "30 2"}, {"polyright", "5 40 6"},
    {"polyleft", "5 40 6"}, {"ellipsehl", "270 50 25 9"}, {"ellipsehr", "270 50 25 9"},
    {"ellipsedl", "270 50 25 9"}, {"ellipsedr", "270 50 25 9"}, {"ellipser", "270 50 25 9"},
    {"ellipsel", "270 50 25 9"}, {"FILL", "3 0"}, {"paint", "3 0 2"}, {"pause", "5"}, {"delay", "5"},
    {"WINDOW", "10 10 300 300"}, {"windturtle", "10 10 300 300 \"vrai"}, {"endstartcoords", "\"vrai \"vrai \"vrai"},
};

// The first name a command has gives the reference picture, turtle and pause, and its other names
// must reproduce them. The names come from the table of primitives, so a command added there is
// tested without a change here, unless it needs inputs.
TEST_F(LangRun, EveryCommandDoesTheSameUnderEachOfItsNames) {
  for (const logo::Primitive& p : logo::primitives()) {
    // infotur is left out because its panel waits for a key; the next test runs it with an answer
    // prepared.
    if (!p.turtle || std::string_view(p.library) == "infotur") continue;
    // Commands without a library name of their own are known by their long English name, hence
    // keys such as SETPOS and FILL in SAMPLE_INPUTS.
    const std::string key = *p.library != '\0' ? p.library : p.en_long;
    const auto sample = SAMPLE_INPUTS.find(key);
    // A command missing from the map is called with no inputs, so a new turtle command that takes
    // some needs an entry there.
    const std::string inputs = sample == SAMPLE_INPUTS.end() ? "" : " " + sample->second;
    // A start that shows the command's effect: away from the centre, turned, the turtle shown.
    const std::string before = "LC FIXEPOS [200 150] TD 15 BC MT ARCDROIT 90 60 5 ";
    std::optional<test_support::Picture> first;
    std::optional<logo_test::Turtle> first_turtle;
    int first_pause = 0;
    for (const char* name : {p.fr_long, p.fr_short, p.en_long, p.en_short, p.library, p.library_short}) {
      // An empty string marks a form of the name that this command does not have.
      if (*name == '\0') continue;
      const std::string text = before + name + inputs;
      const logo_test::Run result = run(text);
      ASSERT_FALSE(result.error) << text << ": " << result.error->message(Language::en);
      // The recorder must report the key whichever name was typed; this shows that the name
      // reached the intended command, even where two commands would draw alike.
      ASSERT_EQ(result.recorder.commands.back().name, key) << text;
      const test_support::Picture picture = test_support::screen(text);
      if (!first) {
        first = picture;
        // The picture alone is not enough: a command may change the turtle or the pause without
        // setting a pixel.
        first_turtle = logo_test::turtle_now();
        first_pause = tortel::pause;
        continue;
      }
      EXPECT_TRUE(test_support::same_picture(picture, *first)) << text;
      EXPECT_EQ(logo_test::turtle_now(), *first_turtle) << text;
      EXPECT_EQ(tortel::pause, first_pause) << text;
    }
  }
}

TEST_F(LangRun, SlownessSetsThePauseAndInfoShowsThePanel) {
  ASSERT_FALSE(run("LENTEUR 200").error);
  EXPECT_EQ(tortel::pause, 200);
  ASSERT_FALSE(run("SLOWNESS 0").error);
  EXPECT_EQ(tortel::pause, 0);
  // The panel waits for a key: unseen, it gets one at once and is wiped again.
  host::set_unseen_answer(13);
  host::run_unseen(true);
  const logo_test::Run info = run("AV 100 INFOTORTUE");
  // Switched off before the assertion, which leaves the test at once on failure and would
  // otherwise keep the unseen mode on.
  host::run_unseen(false);
  ASSERT_FALSE(info.error);
  EXPECT_EQ(info.recorder.commands.back().name, "infotur");
}

TEST_F(LangRun, ValuesVariablesAndProcedures) {
  // Some results depend on how far an input reaches: RACINE 16 + 9 takes the whole sum and gives
  // 5, and :n + F :n - 1 calls F with :n - 1, so F 100 adds 100 down to 0. RESTE keeps the sign of
  // the number divided. POSY falls from 240 to 210 after AV 30, since y grows downwards. A LOCALE
  // variable is visible in procedures called from its owner, so G prints 2, while the global x is
  // still 1 afterwards. Case and accents do not distinguish variable names.
  const std::pair<const char*, std::vector<std::string>> CASES[] = {
      {"ECRIS 3 + 4 * 2 ECRIS (3 + 4) * 2 ECRIS 7 / 2 ECRIS -2 - -3 ECRIS 2 * -3", {"11", "14", "3.5", "1", "-6"}},
      {"ECRIS 1 = 1 PRINT 2 < 1 ECRIS 2 >= 2 ECRIS 3 <> 3 ECRIS \"Abc = \"abc", {"VRAI", "FAUX", "VRAI", "FAUX", "VRAI"}},
      {"ECRIS 1 < 2 ET 2 < 3 ECRIS 1 > 2 OU NON 2 > 3 ECRIS NON 1 = 1 ET VRAI", {"VRAI", "VRAI", "FAUX"}},
      {"ECRIS [AV 10 TD 90] ECRIS \"Bonjour", {"[AV 10 TD 90]", "Bonjour"}},
      {"ECRIS SIN 30 ECRIS COS 60 ECRIS COS 90 ECRIS SIN -90 ECRIS ABS -4", {"0.5", "0.5", "0", "-1", "4"}},
      {"ECRIS RESTE 7 3 ECRIS RESTE -7 3 ECRIS ARRONDI 2.5 ECRIS ARRONDI -2.5 ECRIS RACINE 16 + 9",
       {"1", "-1", "3", "-3", "5"}},
      {"AV 30 TD 90 AV 40 ECRIS POSX ECRIS POSY ECRIS CAP", {"360", "210", "90"}},
      {"DONNE \"x 1\nPOUR F\nLOCALE \"x\nDONNE \"x 2\nG\nFIN\nPOUR G\nECRIS :x\nFIN\nF\nECRIS :x", {"2", "1"}},
      {"POUR CARRE :n\nRETOURNE :n * :n\nFIN\nECRIS CARRE CARRE 3", {"81"}},
      {"DONNE \"n 0 TANTQUE [:n < 3] [DONNE \"n :n + 1] ECRIS :n", {"3"}},
      {"SISINON 1 > 2 [ECRIS \"oui] [ECRIS \"non] SI 2 > 1 [ECRIS \"si]", {"non", "si"}},
      {"REPETE 2 [REPETE 2 [ECRIS COMPTEUR] ECRIS COMPTEUR * 10]", {"1", "2", "10", "1", "2", "20"}},
      {"ECRIS 1 STOP ECRIS 2", {"1"}},
      {"DONNE \"Côté 5 ECRIS :cote", {"5"}},
      {"POUR F :n\nSI :n = 0 [RETOURNE 0]\nRETOURNE :n + F :n - 1\nFIN\nECRIS F 100", {"5050"}},
  };
  for (const auto& [text, printed] : CASES) {
    // The language decides how truth values are printed: VRAI and FAUX here, TRUE in the English
    // run after the loop.
    const logo_test::Run result = run(text, {.language = Language::fr});
    EXPECT_FALSE(result.error) << text << ": " << (result.error ? result.error->message(Language::en) : "");
    EXPECT_EQ(result.recorder.printed, printed) << text;
  }
  EXPECT_EQ(run("PRINT 1 = 1", {.language = Language::en}).recorder.printed, std::vector<std::string>{"TRUE"});
}

struct RuntimeCase {
  const char* program;
  // Both count from 1 and point at the command, operator or variable that fails, not at the
  // offending input: AV \"dix is reported at column 1, but 1 / 0 at its slash, column 9 of ECRIS 1
  // / 0.
  int line, column;
  const char* fr;
  const char* en;
  // The open procedures, innermost first; empty when the error arises outside any procedure.
  const char* chain_fr;
};

// Messages repeat the command's name as typed, even in the other language. Ranges are checked on
// the rounded value but quoted unrounded: 32767.5 would become 32768, one too many. In the endless
// BOUCLE, 500 calls are open when the next is refused; the chain names six of them and counts the
// other 494.
const RuntimeCase RUNTIME_ERRORS[] = {
    {"AV \"dix", 1, 1, "AV attend un nombre, pas dix.", "AV wants a number, not dix.", ""},
    {"AV [10]", 1, 1, "AV attend un nombre, pas [10].", "AV wants a number, not [10].", ""},
    {"AV :x", 1, 4, ":x n'a pas de valeur.", ":x has no value.", ""},
    {"ECRIS 1 / 0", 1, 9, "/ : division par zéro.", "/: division by zero.", ""},
    {"ECRIS RESTE 1 0", 1, 7, "RESTE : division par zéro.", "RESTE: division by zero.", ""},
    {"AV 40000", 1, 1, "AV : 40000 est hors des limites (-32768 à 32767).",
     "AV: 40000 is out of range (-32768 to 32767).", ""},
    {"AV 32767.5", 1, 1, "AV : 32767.5 est hors des limites (-32768 à 32767).",
     "AV: 32767.5 is out of range (-32768 to 32767).", ""},
    {"LENTEUR -1", 1, 1, "LENTEUR : -1 est hors des limites (0 à 65535).", "LENTEUR: -1 is out of range (0 to 65535).", ""},
    {"REPETE 2 3", 1, 1, "REPETE attend une liste [ ... ], pas 3.", "REPETE wants a list [ ... ], not 3.", ""},
    {"SI 1 [AV 1]", 1, 1, "SI attend VRAI ou FAUX, pas 1.", "SI wants TRUE or FALSE, not 1.", ""},
    {"COULEUR 16", 1, 1, "COULEUR attend une couleur de 0 à 15 ou son nom, pas 16.",
     "COULEUR wants a colour from 0 to 15 or its name, not 16.", ""},
    {"FIXEPOS [1]", 1, 1, "FIXEPOS attend une liste de deux nombres [x y], pas [1].",
     "FIXEPOS wants a list of two numbers [x y], not [1].", ""},
    {"ECRIS RACINE -1", 1, 7, "RACINE : pas de racine carrée de -1.", "RACINE: no square root of -1.", ""},
    {"RETOURNE 1", 1, 1, "RETOURNE ne peut servir que dans une procédure.", "RETOURNE can only be used in a procedure.", ""},
    {"ECRIS COMPTEUR", 1, 7, "COMPTEUR ne peut servir que dans REPETE.", "COMPTEUR can only be used inside REPEAT.", ""},
    {"FENETRE 0 0 700 100", 1, 1, "FENETRE : la fenêtre doit tenir dans l'écran, coins dans l'ordre.",
     "FENETRE: the window must lie inside the screen, its corners in order.", ""},
    {"ECRIS 1e300 * 1e300", 1, 13, "* : le résultat n'est plus un nombre fini.", "*: the result is no longer a finite number.", ""},
    {"POUR F :n\nAV :n / 0\nFIN\nPOUR G\nF 1\nFIN\nG", 2, 7, "/ : division par zéro.", "/: division by zero.",
     "dans F, appelé par G"},
    {"POUR F\nAV 1\nFIN\nECRIS F", 4, 7, "F ne donne pas de valeur : il ne peut pas servir d'entrée.",
     "F does not output a value: it cannot be an input.", ""},
    {"POUR F\nRETOURNE 1\nFIN\nF", 4, 1, "Que faire de 1 ? Il manque une commande devant.",
     "You don't say what to do with 1: a command is missing before it.", ""},
    {"REPETE 1 [5]", 1, 11, "Que faire de 5 ? Il manque une commande devant.",
     "You don't say what to do with 5: a command is missing before it.", ""},
    {"POUR BOUCLE :n\nAV 1 BOUCLE :n + 1\nFIN\nBOUCLE 1", 2, 6,
     "Trop d'appels imbriqués (plus de 500) : la récursion ne s'arrête pas ?",
     "Too many calls inside calls (more than 500): does the recursion never stop?",
     "dans BOUCLE, appelé par BOUCLE, appelé par BOUCLE, appelé par BOUCLE, appelé par BOUCLE, appelé par BOUCLE, "
     "... (et 494 appels de plus)"},
};

TEST_F(LangRun, RuntimeErrorsSayWhereWhatAndTheProceduresInBothLanguages) {
  for (const RuntimeCase& c : RUNTIME_ERRORS) {
    const logo_test::Run result = run(c.program);
    // An assertion that ends the test, since the lines below dereference the error.
    ASSERT_TRUE(result.error) << c.program;
    EXPECT_EQ(result.error->where(), (logo::Position{c.line, c.column})) << c.program;
    EXPECT_EQ(result.error->message(Language::fr), c.fr) << c.program;
    EXPECT_EQ(result.error->message(Language::en), c.en) << c.program;
    EXPECT_EQ(result.error->chain_text(Language::fr), c.chain_fr) << c.program;
  }
  // The table holds the chain in French only, so its English wording is checked on one nested
  // program.
  const logo_test::Run nested = run("POUR F\nAV 1 / 0\nFIN\nPOUR G\nF\nFIN\nG");
  ASSERT_TRUE(nested.error);
  EXPECT_EQ(nested.error->chain_text(Language::en), "in F, called by G");
}

TEST_F(LangRun, StepLimitEndsEndlessPrograms) {
  // The TANTQUE case has an empty body, so the rounds themselves must count as steps or it would
  // never end.
  for (const char* text : {"REPETE 1e12 [AV 1]", "TANTQUE [VRAI] []", "POUR F\nTD 1 F\nFIN\nREPETE 1e9 [SI VRAI []]"}) {
    const logo_test::Run result = run(text, {.max_steps = 5000});
    ASSERT_TRUE(result.error) << text;
    EXPECT_EQ(result.error->problem(), logo::Problem::step_limit) << text;
    EXPECT_EQ(result.error->message(Language::fr), "Programme arrêté après 5000 pas (limite --max-steps).");
    // One above the limit is allowed for the step that crosses it.
    EXPECT_LE(result.steps, 5001) << text;
  }
  // REPETE 10 [AV 1] is the REPETE, ten rounds and ten moves.
  EXPECT_FALSE(run("REPETE 10 [AV 1]", {.max_steps = 21}).error);
  // The limit is inclusive: 21 steps are enough for this program, and with 20 its last move is
  // refused.
  EXPECT_TRUE(run("REPETE 10 [AV 1]", {.max_steps = 20}).error);
}

TEST_F(LangRun, RecursionDeepEnoughForTheTreeAtDepthSixteen) {
  // ARBRE :n - 1 :l / 2 passes two inputs with no separator: the first expression ends where :l
  // begins. At :n = 1 the length is about 0.003 and rounds to 0, but the move is still carried out
  // and recorded.
  const char* tree =
      "POUR ARBRE :n :l\nSI :n = 0 [STOP]\nAV :l TD 45\nARBRE :n - 1 :l / 2\nTG 90\nARBRE :n - 1 :l / 2\n"
      "TD 45 RE :l\nFIN\nCT ARBRE 16 100\n";
  const logo_test::Run result = run(tree);
  ASSERT_FALSE(result.error) << result.error->message(Language::en);
  // 65,535 calls that draw, each with five turtle commands.
  EXPECT_EQ(result.recorder.commands.size(), 1u + 65535u * 5u);
  EXPECT_EQ(logo_test::turtle_now().heading, 0);
  // D 499 opens 500 calls, for 499 down to 0, which just fits; D 501 would need 502.
  EXPECT_FALSE(run("POUR D :n\nSI :n = 0 [STOP]\nD :n - 1\nFIN\nD 499").error);
  const logo_test::Run too_deep = run("POUR D :n\nSI :n = 0 [STOP]\nD :n - 1\nFIN\nD 501");
  ASSERT_TRUE(too_deep.error);
  EXPECT_EQ(too_deep.error->problem(), logo::Problem::depth_limit);
}

TEST_F(LangRun, CommandsAreReportedWithTheirPlaceAndTheStack) {
  const logo_test::Run result =
      run("POUR ARBRE :l\n  SI :l < 25 [STOP]\n  AV :l TD 45\n  ARBRE :l / 2\n  TG 90\n  ARBRE :l / 2\n"
          "  TD 45 RE :l\nFIN\nARBRE 100\n");
  ASSERT_FALSE(result.error);
  const auto& commands = result.recorder.commands;
  // Lengths 100, 50 and 25 draw, in 1 + 2 + 4 = 7 calls of five commands each; 12.5 is below 25
  // and stops.
  ASSERT_EQ(commands.size(), 7u * 5u);
  // A command carries its library name, its inputs as values, its line and column, and the inputs
  // of each open procedure, outermost first.
  EXPECT_EQ(commands[0], (logo_test::Command{"forwrd", {100}, {3, 3}, {{100}}}));
  EXPECT_EQ(commands[1], (logo_test::Command{"turnright", {45}, {3, 9}, {{100}}}));
  // Two commands come from the call with 100 and two from the call with 50, so the fifth is the
  // first move of the call with 25, with three calls open.
  EXPECT_EQ(commands[4], (logo_test::Command{"forwrd", {25}, {3, 3}, {{100}, {50}, {25}}}));
  EXPECT_EQ(commands.back(), (logo_test::Command{"back", {100}, {7, 9}, {{100}}}));
}

TEST_F(LangRun, AStopBeforeACommandLeavesTheDrawingAndAFreshRunWorks) {
  // The stop is asked for at the fourth command: it is recorded but not carried out, so the
  // expected drawing has three calls and the heading remains 90.
  const logo_test::Run stopped = run("AV 50 TD 90 AV 60 TD 90 AV 70", {}, 4);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.recorder.commands.size(), 4u);
  // Picture and turtle are taken before the expected drawing is made, because that drawing moves
  // the library's turtle too.
  const test_support::Picture drawn = test_support::screen("stopped");
  const logo_test::Turtle where = logo_test::turtle_now();
  const test_support::Picture expected = test_support::drawn_alone([] {
    logo_test::start_state();
    tortel::forwrd(50);
    tortel::turnright(90);
    tortel::forwrd(60);
  });
  EXPECT_TRUE(test_support::same_picture(drawn, expected));
  EXPECT_EQ(where.x, 320 + 60);
  EXPECT_EQ(where.heading, 90);
  tortel::turtle = false;
  EXPECT_FALSE(run("AV 10").error);
}

TEST_F(LangRun, RandomRepeatsWithTheSeed) {
  const auto draw = [] {
    host::configure({"--headless", "--speed", "max", "--seed", "42"});
    int driver = graph::DETECT;
    int mode = 0;
    graph::initgraph(driver, mode, "");
    // Both draws repeat the whole sequence from configure to randomize, so each begins from seed
    // 42, and comparing them needs no fixed random numbers in the test.
    crt::randomize();
    return run("REPETE 5 [ECRIS HASARD 1000]").recorder.printed;
  };
  const auto first = draw();
  EXPECT_EQ(draw(), first);
  // Two empty lists would also be equal, so the count shows that the numbers were really printed.
  EXPECT_EQ(first.size(), 5u);
  EXPECT_FALSE(run("ECRIS HASARD 0").recorder.printed.size() > 0);
}

}  // namespace
