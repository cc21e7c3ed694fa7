// messages.cpp - the texts of the language's errors in French and English, and
// how an error is told to a person: its place, its source line with a caret,
// and the chain of procedures it happened in.
#include <array>
#include <utility>

#include "lang/logo.h"

namespace logo {

namespace {

// Each row pairs a problem code with a French and an English template, and the numbered slots in a
// template are the only link to the arguments an error carries. Error::message finds the row by
// its code and has fill put the arguments in. Error::chain_text words the list of procedures
// separately, and describe joins both with the place and an excerpt of the source. Everything is
// returned as a string and nothing is printed. Changing the order of arguments where an error is
// raised means changing the slots in both languages.
struct Texts {
  Problem problem;
  const char* fr;
  const char* en;
};

// {0}, {1}, ... stand for the error's arguments.
constexpr Texts TEXTS[] = {
    {Problem::unknown_word, "{0} : mot inconnu.", "{0}: unknown word."},
    {Problem::not_enough_inputs, "{0} : il manque une entrée ({0} en attend {1}).",
     "{0}: not enough inputs ({0} wants {1})."},
    {Problem::unused_value, "Que faire de {0} ? Il manque une commande devant.",
     "You don't say what to do with {0}: a command is missing before it."},
    {Problem::no_value, "{0} ne donne pas de valeur : il ne peut pas servir d'entrée.",
     "{0} does not output a value: it cannot be an input."},
    {Problem::unexpected, "{0} n'est pas attendu ici.", "{0} is not expected here."},
    {Problem::unexpected_end, "Le programme s'arrête au milieu d'une expression.",
     "The program ends in the middle of an expression."},
    {Problem::missing_close, "{0} n'est jamais refermé.", "{0} is never closed."},
    {Problem::stray_close, "{0} ferme ce qui n'a pas été ouvert.", "{0} closes what was not opened."},
    {Problem::to_without_end, "POUR {0} : il manque FIN.", "TO {0}: END is missing."},
    {Problem::end_without_to, "{0} sans POUR.", "{0} without TO."},
    {Problem::to_inside, "{0} ne peut pas être dans une procédure ou une liste.",
     "{0} cannot stand inside a procedure or a list."},
    {Problem::to_needs_name, "{0} : il manque le nom de la procédure.", "{0}: the procedure's name is missing."},
    {Problem::bad_parameter, "{0} : une entrée de procédure s'écrit :nom.",
     "{0}: a procedure's input is written :name."},
    {Problem::duplicate_parameter, ":{0} est déjà une entrée de cette procédure.",
     ":{0} is already an input of this procedure."},
    {Problem::already_defined, "{0} est déjà défini ligne {1}.", "{0} is already defined on line {1}."},
    {Problem::primitive_name, "{0} est une primitive : choisissez un autre nom.",
     "{0} is a primitive: choose another name."},
    {Problem::bad_number, "{0} n'est pas un nombre.", "{0} is not a number."},
    {Problem::word_too_long, "Mot trop long (plus de {0} octets).", "Word too long (more than {0} bytes)."},
    {Problem::line_too_long, "Ligne trop longue (plus de {0} octets).", "Line too long (more than {0} bytes)."},
    {Problem::program_too_long, "Programme trop long (plus de {0} octets).",
     "Program too long (more than {0} bytes)."},
    {Problem::nesting_too_deep, "Trop d'imbrications (plus de {0}).", "Nested too deeply (more than {0})."},
    {Problem::bad_character, "Caractère inattendu : {0}", "Unexpected character: {0}"},
    {Problem::wants_number, "{0} attend un nombre, pas {1}.", "{0} wants a number, not {1}."},
    {Problem::wants_list, "{0} attend une liste [ ... ], pas {1}.", "{0} wants a list [ ... ], not {1}."},
    {Problem::wants_boolean, "{0} attend VRAI ou FAUX, pas {1}.", "{0} wants TRUE or FALSE, not {1}."},
    {Problem::wants_word, "{0} attend un nom \"mot, pas {1}.", "{0} wants a name \"word, not {1}."},
    {Problem::wants_position, "{0} attend une liste de deux nombres [x y], pas {1}.",
     "{0} wants a list of two numbers [x y], not {1}."},
    {Problem::wants_colour, "{0} attend une couleur de 0 à 15 ou son nom, pas {1}.",
     "{0} wants a colour from 0 to 15 or its name, not {1}."},
    {Problem::out_of_range, "{0} : {1} est hors des limites ({2} à {3}).",
     "{0}: {1} is out of range ({2} to {3})."},
    {Problem::no_such_variable, ":{0} n'a pas de valeur.", ":{0} has no value."},
    {Problem::division_by_zero, "{0} : division par zéro.", "{0}: division by zero."},
    {Problem::not_a_real_result, "{0} : le résultat n'est plus un nombre fini.",
     "{0}: the result is no longer a finite number."},
    {Problem::negative_root, "{0} : pas de racine carrée de {1}.", "{0}: no square root of {1}."},
    {Problem::bad_window, "{0} : la fenêtre doit tenir dans l'écran, coins dans l'ordre.",
     "{0}: the window must lie inside the screen, its corners in order."},
    {Problem::stop_outside, "{0} ne peut servir que dans une procédure.", "{0} can only be used in a procedure."},
    {Problem::repcount_outside, "{0} ne peut servir que dans REPETE.", "{0} can only be used inside REPEAT."},
    {Problem::step_limit, "Programme arrêté après {0} pas (limite --max-steps).",
     "Program stopped after {0} steps (the --max-steps limit)."},
    {Problem::depth_limit, "Trop d'appels imbriqués (plus de {0}) : la récursion ne s'arrête pas ?",
     "Too many calls inside calls (more than {0}): does the recursion never stop?"},
    {Problem::arity_changed, "{0} attend maintenant {1} entrées.", "{0} now wants {1} inputs."},
};

// Copies the template, replacing each slot by the argument of that number. Inserted text isn't
// scanned again, so an argument that itself holds "{1}" comes out as it is.
std::string fill(std::string_view text, const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A slot is exactly one digit between braces, so a template can reach arguments 0 to 9 only.
    // The size test comes first, which keeps the two look-aheads inside the text; any other brace
    // is copied as an ordinary character.
    if (text[at] == '{' && at + 2 < text.size() && text[at + 2] == '}' && text[at + 1] >= '0' && text[at + 1] <= '9') {
      const auto index = static_cast<std::size_t>(text[at + 1] - '0');
      // A slot with no matching argument vanishes from the message instead of reading past the end
      // of the vector.
      if (index < args.size()) out += args[index];
      // Two steps here and one from the loop pass the three characters of the slot.
      at += 2;
    } else {
      out += text[at];
    }
  }
  return out;
}

}  // namespace

// The chain starts empty, which reads as top level until set_chain is called.
Error::Error(Problem problem, Position where, std::vector<std::string> args)
    : problem_(problem), where_(where), args_(std::move(args)) {}

// Looks the problem up by its code, not by its position, so the rows of the table may stand in any
// order. A problem without a row gives an empty text.
std::string Error::message(Language language) const {
  std::string text;
  for (const Texts& texts : TEXTS) {
    if (texts.problem == problem_) text = fill(language == Language::fr ? texts.fr : texts.en, args_);
  }
  // An unknown word comes with a suggestion for each language.
  const std::size_t suggestion = language == Language::fr ? 1 : 2;
  // Argument 1 is the French suggestion and argument 2 the English one. With only {"AVANSE",
  // "AVANCE"}, French adds its question while English, finding no third argument, adds nothing; an
  // empty suggestion is skipped too.
  if (problem_ == Problem::unknown_word && args_.size() > suggestion && !args_[suggestion].empty()) {
    const std::string& word = args_[suggestion];
    text += language == Language::fr ? " Vouliez-vous dire " + word + " ?" : " Did you mean " + word + "?";
  }
  return text;
}

// The early return for an empty chain is what makes reading chain_[0] valid below.
std::string Error::chain_text(Language language) const {
  if (chain_.empty()) return "";
  // A long chain shows its innermost calls and how many more there are.
  constexpr std::size_t SHOWN = 6;
  const bool fr = language == Language::fr;
  std::string text = (fr ? "dans " : "in ") + chain_[0];
  for (std::size_t i = 1; i < chain_.size() && i < SHOWN; ++i) text += (fr ? ", appelé par " : ", called by ") + chain_[i];
  // With 8 procedures, entries 0 to 5 are named and the tail says 2 more; with exactly 6 there is
  // no tail.
  if (chain_.size() > SHOWN) {
    const std::string more = std::to_string(chain_.size() - SHOWN);
    text += fr ? ", ... (et " + more + " appels de plus)" : ", ... (and " + more + " calls more)";
  }
  return text;
}

// The source must be the same text the error's position was measured in, or the excerpt shows the
// wrong line. Each part ends with its own newline, so the report does as well.
std::string describe(const Error& error, Language language, std::string_view file, std::string_view source) {
  const Position where = error.where();
  std::string text(file);
  if (where.line > 0) text.append(":").append(std::to_string(where.line)).append(":").append(std::to_string(where.column));
  text.append(": ").append(error.message(language)).append("\n");
  if (where.line > 0) {
    std::size_t start = 0;
    for (int line = 1; line < where.line && start != std::string_view::npos; ++line) {
      start = source.find('\n', start);
      if (start != std::string_view::npos) ++start;
    }
    if (start != std::string_view::npos && start <= source.size()) {
      // On a last line without a newline, find gives npos and the count stays huge; substr cuts it
      // to what remains.
      std::string_view line = source.substr(start, source.find('\n', start) - start);
      // A carriage return left from a CRLF ending would otherwise be written into the middle of
      // the report.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // The caret sits under the column's character; tabs stay tabs so it lines up.
      std::string pad;
      int column = 1;
      // A column beyond the end of the line stops the padding there, so the caret lands just after
      // the last character.
      for (std::size_t at = 0; at < line.size() && column < where.column; ++at) {
        const auto byte = static_cast<unsigned char>(line[at]);
        // UTF-8 continuation bytes add no column, since columns count characters. For "é", a tab,
        // then "x" at column 3, the pad is one space and one tab.
        if ((byte & 0xC0) == 0x80) continue;
        pad += line[at] == '\t' ? '\t' : ' ';
        ++column;
      }
      // Both lines get the same four-space indent; without it on the second, the caret would shift
      // left.
      text.append("    ").append(line).append("\n    ").append(pad).append("^\n");
    }
  }
  if (const std::string chain = error.chain_text(language); !chain.empty()) {
    text.append("  ").append(chain).append("\n");
  }
  return text;
}

}  // namespace logo
