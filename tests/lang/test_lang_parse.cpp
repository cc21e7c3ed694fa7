// The language without a screen: words compared without case and accents,
// suggestions, parse errors with their places and texts in both languages,
// the limits of the text, and programs printed back from their trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lang/logo.h"

namespace {

using logo::Language;

// Each call parses in a workspace of its own, so a procedure defined in one text is unknown to the
// next and the tests cannot influence each other. The errors outlive that workspace: callers ask
// for their places and messages after it is gone.
std::vector<logo::Error> errors_of(const std::string& text) {
  logo::Workspace workspace;
  return logo::parse(workspace, text).errors;
}

TEST(LangWords, NamesCompareWithoutCaseOrAccents) {
  EXPECT_EQ(logo::normalise("Répète"), "REPETE");
  EXPECT_EQ(logo::normalise("FENÊTRE"), "FENETRE");
  EXPECT_EQ(logo::normalise("çà"), "CA");
  // The accented word goes through normalise first and then gives the same primitive as the
  // English REPEAT. The line below does the same for a short French name and a library name.
  EXPECT_EQ(logo::find_primitive(logo::normalise("répète")), logo::find_primitive("REPEAT"));
  EXPECT_EQ(logo::find_primitive("AV"), logo::find_primitive("FORWRD"));
}

TEST(LangWords, EveryCommandHasItsNamesAndNoNameIsShared) {
  // Maps each normalised name to the index of the primitive that first claimed it. One primitive
  // may fill several slots with the same word: emplace then adds nothing, but the stored index
  // equals i and the check passes. It fails only when another index holds the name.
  std::map<std::string, int> owner;
  const auto primitives = logo::primitives();
  for (std::size_t i = 0; i < primitives.size(); ++i) {
    const logo::Primitive& p = primitives[i];
    for (const char* name : {p.fr_long, p.fr_short, p.en_long, p.en_short, p.library, p.library_short}) {
      // An empty string marks a slot without a name. Without this skip, two primitives that each
      // lack some name would count as sharing one.
      if (*name == '\0') continue;
      const std::string key = logo::normalise(name);
      const auto [at, added] = owner.emplace(key, static_cast<int>(i));
      EXPECT_TRUE(added || at->second == static_cast<int>(i)) << name << " names two primitives";
      EXPECT_EQ(logo::find_primitive(key), static_cast<int>(i)) << name;
    }
    // A turtle command needs a library name or, failing that, a long name in both languages.
    if (p.turtle) {
      EXPECT_TRUE(*p.library != '\0' || (*p.fr_long != '\0' && *p.en_long != '\0')) << i;
    }
  }
}

TEST(LangWords, EditDistance) {
  EXPECT_EQ(logo::edit_distance("AVANSE", "AVANCE"), 1u);
  EXPECT_EQ(logo::edit_distance("", "ABC"), 3u);
  // Three edits: K becomes S, E becomes I, and a G is added at the end.
  EXPECT_EQ(logo::edit_distance("KITTEN", "SITTING"), 3u);
}

// One faulty program, the place of its first error counted from 1, and the exact message in each
// language. In "AV 10 -5" the minus stands at column 7: spaced before and tight after, it starts a
// new value instead of subtracting from 10.
struct ParseCase {
  const char* program;
  int line, column;
  const char* fr;
  const char* en;
};

const ParseCase PARSE_ERRORS[] = {
    {"AVANSE 100", 1, 1, "AVANSE : mot inconnu. Vouliez-vous dire AVANCE ?",
     "AVANSE: unknown word. Did you mean AVANCE?"},
    {"FORWAD 10", 1, 1, "FORWAD : mot inconnu. Vouliez-vous dire FORWARD ?",
     "FORWAD: unknown word. Did you mean FORWARD?"},
    {"REPETE 4 [AV 10 TD 90]\nTD\n", 2, 1, "TD : il manque une entrée (TD en attend 1).",
     "TD: not enough inputs (TD wants 1)."},
    {"AV TD 90", 1, 1, "AV : il manque une entrée (AV en attend 1).", "AV: not enough inputs (AV wants 1)."},
    {"100", 1, 1, "Que faire de 100 ? Il manque une commande devant.",
     "You don't say what to do with 100: a command is missing before it."},
    {"AV 10 -5", 1, 7, "Que faire de - ? Il manque une commande devant.",
     "You don't say what to do with -: a command is missing before it."},
    {"REPETE 4 [AV 10", 1, 10, "[ n'est jamais refermé.", "[ is never closed."},
    {"AV 10 ]", 1, 7, "] ferme ce qui n'a pas été ouvert.", "] closes what was not opened."},
    {"  AV (1 + 2", 1, 6, "( n'est jamais refermé.", "( is never closed."},
    {"POUR CARRE\nAV 10\n", 1, 1, "POUR CARRE : il manque FIN.", "TO CARRE: END is missing."},
    {"FIN", 1, 1, "FIN sans POUR.", "FIN without TO."},
    {"POUR AV :x\nFIN", 1, 6, "AV est une primitive : choisissez un autre nom.", "AV is a primitive: choose another name."},
    {"TO SQ :a :a\nEND", 1, 10, ":a est déjà une entrée de cette procédure.", ":a is already an input of this procedure."},
    {"TO SQ\nEND\nTO SQ\nEND", 3, 4, "SQ est déjà défini ligne 1.", "SQ is already defined on line 1."},
    {"AV 3D", 1, 4, "3D n'est pas un nombre.", "3D is not a number."},
    {"AV 1e999", 1, 4, "1e999 n'est pas un nombre.", "1e999 is not a number."},
    {"AV 10 # 3", 1, 7, "Caractère inattendu : #", "Unexpected character: #"},
    {"AV AV 10", 1, 1, "AV : il manque une entrée (AV en attend 1).", "AV: not enough inputs (AV wants 1)."},
    {"ET 3", 1, 1, "ET n'est pas attendu ici.", "ET is not expected here."},
    {"ECRIS XCOR ET", 1, 14, "Le programme s'arrête au milieu d'une expression.",
     "The program ends in the middle of an expression."},
    {"REPETE 2 [POUR X\nFIN]", 1, 11, "POUR ne peut pas être dans une procédure ou une liste.",
     "POUR cannot stand inside a procedure or a list."},
};

TEST(LangParse, ErrorsTellWhereWhatAndInBothLanguages) {
  // Only the first error is compared, as one mistake may bring further errors after it. The
  // assertion comes before errors[0], which must not be read from an empty list.
  for (const ParseCase& c : PARSE_ERRORS) {
    const auto errors = errors_of(c.program);
    ASSERT_FALSE(errors.empty()) << c.program;
    EXPECT_EQ(errors[0].where(), (logo::Position{c.line, c.column})) << c.program;
    EXPECT_EQ(errors[0].message(Language::fr), c.fr) << c.program;
    EXPECT_EQ(errors[0].message(Language::en), c.en) << c.program;
  }
}

TEST(LangParse, EveryErrorIsReportedOnce) {
  const auto errors = errors_of("AVANSE 10\nAV 10\nTOURNE 90\nREPETE 4 [AV 10 TD 90]\nAV\n");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].where().line, 1);
  EXPECT_EQ(errors[1].where().line, 3);
  EXPECT_EQ(errors[2].where().line, 5);
}

TEST(LangParse, DescribeShowsTheLineAndACaret) {
  const std::string source = "REPETE 4 [\n  AVANSE 100 TD 90\n]";
  const auto errors = errors_of(source);
  ASSERT_EQ(errors.size(), 2u);  // the word, then the bracket the skipped line leaves alone
  // The quoted line is indented by four spaces and keeps its own two. The caret for column 3
  // therefore follows 4 + 3 - 1 = 6 spaces.
  EXPECT_EQ(logo::describe(errors[0], Language::fr, "carre.logo", source),
            "carre.logo:2:3: AVANSE : mot inconnu. Vouliez-vous dire AVANCE ?\n"
            "      AVANSE 100 TD 90\n"
            "      ^\n");
}

TEST(LangParse, ProceduresMayBeCalledBeforeTheirDefinition) {
  EXPECT_TRUE(errors_of("CARRE 10\nPOUR CARRE :c\nREPETE 4 [AV :c TD 90]\nFIN\n").empty());
}

TEST(LangParse, LimitsOfTheText) {
  // "AV 1 " is 5 bytes, so this line is 5 over the limit. The one checked below, padded with 5
  // spaces fewer, is exactly at the limit and must pass.
  const auto line = errors_of("AV 1 " + std::string(logo::MAX_LINE_BYTES, ' '));
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line[0].problem(), logo::Problem::line_too_long);
  EXPECT_TRUE(errors_of("AV 1 " + std::string(logo::MAX_LINE_BYTES - 5, ' ')).empty());

  // Grows by 5 bytes a turn and ends 1 to 5 bytes over the limit. The lines are short, so only the
  // program's size can be refused, and with a single error.
  std::string program;
  while (program.size() <= logo::MAX_PROGRAM_BYTES) program += "AV 1\n";
  const auto whole = errors_of(program);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].problem(), logo::Problem::program_too_long);

  // The opening quote is not counted: MAX_WORD_BYTES letters after it pass, one more fails.
  const auto word = errors_of("DONNE \"" + std::string(logo::MAX_WORD_BYTES + 1, 'a') + " 1");
  ASSERT_FALSE(word.empty());
  EXPECT_EQ(word[0].problem(), logo::Problem::word_too_long);
  EXPECT_TRUE(errors_of("DONNE \"" + std::string(logo::MAX_WORD_BYTES, 'a') + " 1").empty());

  // Each parenthesis ends its line, so even a depth of 100000 keeps every line short and the line
  // limit cannot answer before the nesting limit.
  const auto nesting = [](int depth) {
    std::string text = "ECRIS ";
    for (int i = 0; i < depth; ++i) text += "(\n";
    text += "1";
    for (int i = 0; i < depth; ++i) text += ")\n";
    return errors_of(text);
  };
  // The instruction and PRINT's input are two levels of their own.
  EXPECT_TRUE(nesting(logo::MAX_NESTING - 2).empty());
  // One parenthesis more makes MAX_NESTING + 1 levels, the first depth refused.
  EXPECT_FALSE(nesting(logo::MAX_NESTING - 1).empty());
  const auto deep = nesting(100000);  // no stack overflow, one clear error
  ASSERT_FALSE(deep.empty());
  EXPECT_EQ(deep[0].problem(), logo::Problem::nesting_too_deep);
}

// Parses and prints with the same workspace, as print takes it together with the chunk. A parse
// error is recorded as a test failure, but the text is still printed and returned.
std::string round_trip(const std::string& text) {
  logo::Workspace workspace;
  const logo::Chunk chunk = logo::parse(workspace, text);
  EXPECT_TRUE(chunk.errors.empty()) << text << ": " << (chunk.errors.empty() ? "" : chunk.errors[0].message(Language::en));
  return logo::print(workspace, chunk);
}

TEST(LangPrint, PrintedTextsParseToTheSameTree) {
  // Each source with its expected printed form. Parentheses stay where dropping them would change
  // the result: (10 + 20) * 3 is 90, 10 + 20 * 3 is 70. NON and ET come back as NOT and AND, while
  // command and procedure names keep their spelling.
  const std::pair<const char*, const char*> CASES[] = {
      {"AV 10 + 20 * 3", "AV 10 + 20 * 3\n"},
      {"AV (10 + 20) * 3", "AV (10 + 20) * 3\n"},
      {"AV 10 - (2 - 1)", "AV 10 - (2 - 1)\n"},
      {"AV - 3", "AV -3\n"},
      {"AV -(3 + 1)", "AV -(3 + 1)\n"},
      {"FIXEPOS [-10 20]", "FIXEPOS [-10 20]\n"},
      {"ECRIS (RACINE 16) + 9", "ECRIS (RACINE 16) + 9\n"},
      {"ECRIS RACINE 16 + 9", "ECRIS RACINE 16 + 9\n"},
      {"SI NON 1 = 2 ET 3 < 4 [AV 1]", "SI NOT 1 = 2 AND 3 < 4 [AV 1]\n"},
      {"SI (NON VRAI) = FAUX [AV 1]", "SI (NOT VRAI) = FAUX [AV 1]\n"},
      {"ECRIS 0.1 + 1e21", "ECRIS 0.1 + 1e+21\n"},
      {"pour carré :côté\nrépète 4 [av :côté td 90]\nfin\ncarré 5", "pour carré :côté\n  répète 4 [av :côté td 90]\nfin\ncarré 5\n"},
  };
  for (const auto& [text, printed] : CASES) {
    EXPECT_EQ(round_trip(text), printed) << text;
    // The trees are not compared directly: printing the printed text again must change nothing.
    EXPECT_EQ(round_trip(printed), printed) << text;
  }
}

TEST(LangPrint, TheExamplesPrintBackToTheSameTree) {
  const std::filesystem::path folder = std::filesystem::path(TORTEL_SOURCE_DIR) / "examples" / "logo";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".logo") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string printed = round_trip(text.str());
    // The first printing may differ from the file in layout, so only the second is compared, with
    // the first.
    EXPECT_EQ(round_trip(printed), printed) << entry.path();
    ++seen;
  }
  // Without a minimum, a folder with no .logo file would pass with nothing checked.
  EXPECT_GE(seen, 12);
}

}  // namespace
