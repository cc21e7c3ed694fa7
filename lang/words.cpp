// words.cpp - the words of the language: every primitive under its French,
// English and library names, names compared without case and accents, and the
// suggestion of a known name for a misspelt one.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_map>

#include "lang/internal.h"
#include "platform/cp437.h"

namespace logo {

namespace {

using R = Role;

// French long and short, English long and short, library long and short,
// inputs, role, turtle command. Order: enum Prim.
constexpr std::array<Primitive, P_COUNT> TABLE{{
    {"AVANCE", "AV", "FORWARD", "FD", "forwrd", "fd", 1, R::command, true},
    {"RECULE", "RE", "BACK", "BK", "back", "bk", 1, R::command, true},
    {"TOURNEDROITE", "TD", "RIGHT", "RT", "turnright", "tr", 1, R::command, true},
    {"TOURNEGAUCHE", "TG", "LEFT", "LT", "turnleft", "tl", 1, R::command, true},
    {"LEVECRAYON", "LC", "PENUP", "PU", "penup", "pu", 0, R::command, true},
    {"BAISSECRAYON", "BC", "PENDOWN", "PD", "pendown", "pd", 0, R::command, true},
    {"CACHETORTUE", "CT", "HIDETURTLE", "HT", "hideturtle", "ht", 0, R::command, true},
    {"MONTRETORTUE", "MT", "SHOWTURTLE", "ST", "showturtle", "st", 0, R::command, true},
    {"ORIGINE", "", "HOME", "", "origin", "org", 0, R::command, true},
    {"VIDEECRAN", "VE", "CLEARSCREEN", "CS", "clearscr", "", 0, R::command, true},
    {"FIXECAP", "", "SETHEADING", "SETH", "", "", 1, R::command, true},
    {"FIXEPOS", "", "SETPOS", "", "", "", 1, R::command, true},
    {"", "", "", "", "setposxyh", "spxyh", 3, R::command, true},
    {"COULEUR", "", "SETCOLOR", "SETPC", "setcolor", "", 1, R::command, true},
    {"ARCDROIT", "", "ARCRIGHT", "", "arcr", "", 3, R::command, true},
    {"ARCGAUCHE", "", "ARCLEFT", "", "arcl", "", 3, R::command, true},
    {"CERCLEDROIT", "", "CIRCLERIGHT", "", "circler", "", 2, R::command, true},
    {"CERCLEGAUCHE", "", "CIRCLELEFT", "", "circlel", "", 2, R::command, true},
    {"POLYDROIT", "", "POLYRIGHT", "", "polyright", "pr", 3, R::command, true},
    {"POLYGAUCHE", "", "POLYLEFT", "", "polyleft", "pl", 3, R::command, true},
    {"ELLIPSEHAUTGAUCHE", "", "ELLIPSEUPLEFT", "", "ellipsehl", "", 4, R::command, true},
    {"ELLIPSEHAUTDROITE", "", "ELLIPSEUPRIGHT", "", "ellipsehr", "", 4, R::command, true},
    {"ELLIPSEBASGAUCHE", "", "ELLIPSEDOWNLEFT", "", "ellipsedl", "", 4, R::command, true},
    {"ELLIPSEBASDROITE", "", "ELLIPSEDOWNRIGHT", "", "ellipsedr", "", 4, R::command, true},
    {"ELLIPSEDROITE", "", "ELLIPSERIGHT", "", "ellipser", "", 4, R::command, true},
    {"ELLIPSEGAUCHE", "", "ELLIPSELEFT", "", "ellipsel", "", 4, R::command, true},
    {"REMPLIS", "", "FILL", "", "", "", 2, R::command, true},
    {"", "", "", "", "paint", "", 3, R::command, true},
    {"LENTEUR", "", "SLOWNESS", "", "pause", "", 1, R::command, true},
    {"ATTENDS", "", "WAIT", "", "delay", "", 1, R::command, true},
    {"FENETRE", "", "WINDOW", "", "", "", 4, R::command, true},
    {"", "", "", "", "windturtle", "", 5, R::command, true},
    {"CONSTRUCTION", "", "CONSTRUCTION", "", "endstartcoords", "escs", 3, R::command, true},
    {"INFOTORTUE", "", "TURTLEINFO", "", "infotur", "", 0, R::command, true},
    {"ECRIS", "", "PRINT", "", "", "", 1, R::command, false},
    {"POSX", "", "XCOR", "", "xcor", "", 0, R::function, false},
    {"POSY", "", "YCOR", "", "ycor", "", 0, R::function, false},
    {"CAP", "", "HEADING", "", "heading", "", 0, R::function, false},
    {"ARRONDI", "", "ROUND", "", "", "", 1, R::function, false},
    {"RACINE", "", "SQRT", "", "", "", 1, R::function, false},
    {"SIN", "", "SIN", "", "", "", 1, R::function, false},
    {"COS", "", "COS", "", "", "", 1, R::function, false},
    {"ABS", "", "ABS", "", "", "", 1, R::function, false},
    {"RESTE", "", "REMAINDER", "", "", "", 2, R::function, false},
    {"HASARD", "", "RANDOM", "", "", "", 1, R::function, false},
    {"COMPTEUR", "", "REPCOUNT", "", "", "", 0, R::function, false},
    {"VRAI", "", "TRUE", "", "", "", 0, R::function, false},
    {"FAUX", "", "FALSE", "", "", "", 0, R::function, false},
    {"REPETE", "", "REPEAT", "", "", "", 2, R::control, false},
    {"SI", "", "IF", "", "", "", 2, R::control, false},
    {"SISINON", "", "IFELSE", "", "", "", 3, R::control, false},
    {"TANTQUE", "", "WHILE", "", "", "", 2, R::control, false},
    {"STOP", "", "STOP", "", "", "", 0, R::control, false},
    {"RETOURNE", "", "OUTPUT", "OP", "", "", 1, R::control, false},
    {"DONNE", "", "MAKE", "", "", "", 2, R::control, false},
    {"LOCALE", "", "LOCAL", "", "", "", 1, R::control, false},
}};

// A name the primitive does not have is an empty string here, so callers must skip those.
std::array<const char*, 6> names_of(const Primitive& p) {
  return {p.fr_long, p.fr_short, p.en_long, p.en_short, p.library, p.library_short};
}

const NameIndex& index_by_name() {
  // Built once, at the first lookup, and shared afterwards. The value stored is the row in TABLE,
  // which is why the rows must keep the order of the enum.
  static const auto index = [] {
    NameIndex map;
    for (int i = 0; i < P_COUNT; ++i) {
      for (const char* name : names_of(TABLE[static_cast<std::size_t>(i)])) {
        // emplace() keeps the entry already there, so PENUP and penup, which normalise alike, make
        // one entry, and a name used in two rows would belong to the earlier row.
        if (*name != '\0') map.emplace(normalise(name), i);
      }
    }
    return map;
  }();
  return index;
}

// The unaccented capital of a Latin-1 letter with an accent, or 0.
char unaccented(char32_t code) {
  // The two strings go in step, one letter of TO for each letter of FROM, so they must be changed
  // together. For é, find() gives 14, after twelve forms of A and two of C, and TO[14] is E.
  static constexpr std::u32string_view FROM = U"àâäáãåÀÂÄÁÃÅçÇéèêëÉÈÊËîïíìÎÏÍÌôöóòõÔÖÓÒÕùûüúÙÛÜÚÿŸñÑ";
  static constexpr std::string_view TO = "AAAAAAAAAAAACCEEEEEEEEIIIIIIIIOOOOOOOOOOUUUUUUUUYYNN";
  const auto at = FROM.find(code);
  return at == std::u32string_view::npos ? 0 : TO[at];
}

}  // namespace

// These five tests expect a key from normalise(), since they compare capitals only. Both languages
// are accepted side by side, so a definition may open with POUR and close with END.
bool is_to(std::string_view key) { return key == "POUR" || key == "TO"; }
bool is_end(std::string_view key) { return key == "FIN" || key == "END"; }
bool is_and(std::string_view key) { return key == "ET" || key == "AND"; }
bool is_or(std::string_view key) { return key == "OU" || key == "OR"; }
bool is_not(std::string_view key) { return key == "NON" || key == "NOT"; }

// Builds the key under which names are compared: Répète becomes REPETE and cœur becomes COEUR.
// Keys are for comparing; messages and printing use the spelling as written.
std::string normalise(std::string_view word) {
  std::string key;
  key.reserve(word.size());
  for (std::size_t at = 0; at < word.size();) {
    const auto [code, length] = cp437::decode_utf8(word, at);
    if (length == 0) {  // kept as it is; the lexer has refused it already
      // Moves on by one byte, as a length of 0 would otherwise keep the loop in place for ever.
      key += word[at++];
      continue;
    }
    if (code < 0x80) {
      // Only a to z are changed, without the C library's locale, so digits and signs pass through
      // and the key is the same on every machine.
      key += static_cast<char>(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code);
    } else if (const char plain = unaccented(code); plain != 0) {
      key += plain;
    } else if (code == U'œ' || code == U'Œ') {
      key += "OE";
    } else if (code == U'æ' || code == U'Æ') {
      key += "AE";
    } else {
      // Other characters keep all their UTF-8 bytes, so names written with them still compare
      // exactly.
      key.append(word.substr(at, length));
    }
    at += length;
  }
  return key;
}

// Counts the fewest insertions, deletions and replacements that turn a into b, with one row in
// place of a full table. AVANSE to AVANCE is 1; two swapped letters cost 2. It works on bytes, so
// both sides should be normalised first.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  // Row for an empty start of a: reaching the first j bytes of b takes j insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old value is saved before it is overwritten, because the next column needs it as its
      // diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::span<const Primitive> primitives() { return TABLE; }

// Gives the row in TABLE, or -1 for a word that is no primitive. The key must already be
// normalised.
int find_primitive(std::string_view key) {
  const auto& index = index_by_name();
  const auto found = index.find(key);
  return found == index.end() ? -1 : found->second;
}

// Tries each primitive name and then the procedures, and keeps the nearest. The names are
// normalised for the comparison, but the answer has the spelling of the table or of the heading.
std::string suggest(const Workspace& workspace, std::string_view key, Language language) {
  // Close enough: a third of the word's letters may differ, at least one.
  const std::size_t allowed = std::max<std::size_t>(1, key.size() / 3);
  std::string best;
  std::size_t best_distance = allowed + 1;
  int best_rank = 3;  // 0: the learner's language, 1: the other one, 2: the library's names
  const auto consider = [&](std::string_view name, int rank) {
    // Without this test an empty name would be only one edit away from a one-letter word and could
    // be chosen.
    if (name.empty()) return;
    const std::size_t distance = edit_distance(key, normalise(name));
    // Rank decides only between equal distances. For PENDOW in French, PENDOWN and pendown are
    // both one edit away, and the English name wins with rank 1 against 2. With distance and rank
    // both equal, the first one tried stays.
    if (distance < best_distance || (distance == best_distance && rank < best_rank)) {
      best = name;
      best_distance = distance;
      best_rank = rank;
    }
  };
  const bool fr = language == Language::fr;
  for (const Primitive& p : TABLE) {
    consider(p.fr_long, fr ? 0 : 1);
    consider(p.fr_short, fr ? 0 : 1);
    consider(p.en_long, fr ? 1 : 0);
    consider(p.en_short, fr ? 1 : 0);
    consider(p.library, 2);
    consider(p.library_short, 2);
  }
  // Procedures get the best rank in either language. As they come after the table, one wins a tie
  // against a name of rank 1 or 2 but not against a primitive of rank 0. Those from headings later
  // in the text are included, since the parser registers them before it reads any call.
  for (std::size_t i = 0; i < workspace.procedure_count(); ++i) {
    consider(workspace.procedure(static_cast<int>(i)).name, 0);
  }
  return best;
}

Language language_from_environment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. The first one with a value decides alone: with LC_ALL=C
    // and LANG=fr_FR.UTF-8 the answer is English.
    if (value == nullptr || *value == '\0') continue;
    return std::string_view(value).starts_with("fr") ? Language::fr : Language::en;
  }
  return Language::en;
}

// ---- the workspace -----------------------------------------------------------

int Workspace::symbol(std::string_view name) {
  // The same name gives the same number each time. Names are compared exactly as passed, so a
  // caller that wants case and accents ignored must pass a key.
  if (const auto found = symbols_.find(name); found != symbols_.end()) return found->second;
  // The next free number is the position the name is about to take in symbol_names_, so both
  // containers must grow together.
  const int symbol = static_cast<int>(symbol_names_.size());
  symbols_.emplace(std::string(name), symbol);
  symbol_names_.emplace_back(name);
  return symbol;
}

// Expects a normalised key and gives -1 when there is no such procedure.
int Workspace::find_procedure(std::string_view key) const {
  const auto found = procedure_index_.find(key);
  return found == procedure_index_.end() ? -1 : found->second;
}

int Workspace::add_procedure(std::string key, Procedure procedure) {
  // The size before the push is the index the new procedure will have. If the key exists, that
  // value is ignored and the old index is kept.
  const auto [at, added] = procedure_index_.try_emplace(std::move(key), static_cast<int>(procedures_.size()));
  if (added) {
    procedures_.push_back(std::move(procedure));
  } else {
    // Replaced in place, so call nodes that hold this index reach the new definition.
    procedures_[static_cast<std::size_t>(at->second)] = std::move(procedure);
  }
  return at->second;
}

}  // namespace logo
