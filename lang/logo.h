// logo.h - a bilingual Logo for the Tortel turtle: the words of the language in
// French, English and the library's own names, a parser to a tree, a printer
// back to text, and an interpreter that calls the turtle library.
//
// Parsing and printing need no screen. Running a program calls turtle/tortel.h,
// so graphics must be open (a headless host serves tests).
//
// The interpreter hands every turtle command to an Observer before and after it
// runs, with its inputs, its place in the source and the call stack; the
// observer may ask the program to stop there. A program stops by returning
// control (an Error or a Stopped), never by ending the process, so the
// interpreter and the screen are left in a known state. A session is the texts
// it was given: parsed again into a fresh workspace and run in order from the
// same screen, they give the same drawing and the same variables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace logo {

enum class Language { fr, en };

// French when LC_ALL, LC_MESSAGES or LANG (the first one set) starts with "fr".
Language language_from_environment();

// ---- Limits ---------------------------------------------------------------------

inline constexpr std::size_t MAX_PROGRAM_BYTES = 8u << 20;  // a whole program
inline constexpr std::size_t MAX_LINE_BYTES = 16u << 10;    // one line
inline constexpr std::size_t MAX_WORD_BYTES = 255;          // a word or a name
inline constexpr int MAX_NESTING = 100;                     // brackets, parentheses, inputs in inputs
inline constexpr int DEFAULT_MAX_DEPTH = 500;               // procedure calls in calls
inline constexpr std::int64_t DEFAULT_MAX_STEPS = 100'000'000;  // steps of a headless run

// ---- Places and errors ------------------------------------------------------------

struct Position {
  int line = 0;    // 1-based; 0: nowhere in the source
  int column = 0;  // 1-based, in characters
  bool operator==(const Position&) const = default;
};

// What went wrong; the texts are in messages.cpp.
enum class Problem {
  unknown_word,         // word, suggestion
  not_enough_inputs,    // name, wanted count
  unused_value,         // value text
  no_value,             // name: a command used where a value is wanted
  unexpected,           // token text
  unexpected_end,       // the text ends in the middle of an expression
  missing_close,        // the bracket or parenthesis
  stray_close,          // the bracket or parenthesis
  to_without_end,       // name
  end_without_to,       // the word
  to_inside,            // the word TO/POUR where it may not stand
  to_needs_name,        // the word after TO
  bad_parameter,        // text
  duplicate_parameter,  // name
  already_defined,      // name, line of the first definition
  primitive_name,       // name
  bad_number,           // text
  word_too_long,        // count
  line_too_long,        // count
  program_too_long,     // count
  nesting_too_deep,     // count
  bad_character,        // the character
  wants_number,         // name, value text
  wants_list,           // name, value text
  wants_boolean,        // name, value text
  wants_word,           // name, value text
  wants_position,       // name, value text
  wants_colour,         // name, value text
  out_of_range,         // name, value text, low, high
  no_such_variable,     // name
  division_by_zero,     // name
  not_a_real_result,    // name
  negative_root,        // name, value text
  bad_window,           // name
  stop_outside,         // name
  repcount_outside,     // name
  step_limit,           // count
  depth_limit,          // count
  arity_changed,        // name, wanted count
};

class Error : public std::exception {
 public:
  Error(Problem problem, Position where, std::vector<std::string> args = {});
  Problem problem() const { return problem_; }
  Position where() const { return where_; }
  const std::vector<std::string>& args() const { return args_; }
  // The procedures the program was in, innermost first (empty at top level).
  const std::vector<std::string>& chain() const { return chain_; }
  void set_chain(std::vector<std::string> chain) { chain_ = std::move(chain); }
  // The message without its place, in the language asked for.
  std::string message(Language language) const;
  // "in TREE, called by TREE, ..." ("" at top level).
  std::string chain_text(Language language) const;
  const char* what() const noexcept override { return "logo error"; }

 private:
  Problem problem_;
  Position where_;
  std::vector<std::string> args_;
  std::vector<std::string> chain_;
};

// An error told to a person: "FILE:LINE:COLUMN: message", the source line with a
// caret under the column, and the chain of procedures.
std::string describe(const Error& error, Language language, std::string_view file, std::string_view source);

// Thrown when the observer asked the program to stop (Escape).
class Stopped : public std::exception {
 public:
  const char* what() const noexcept override { return "stopped"; }
};

// ---- The tree ------------------------------------------------------------------------

struct Node;
using NodeList = std::vector<const Node*>;

struct Node {
  enum class Kind {
    number,     // number
    word,       // "word: symbol
    variable,   // :name: symbol
    list,       // [ ... ]: items
    call,       // a primitive (primitive) or procedure (procedure) with inputs in items
    unary,      // op ('-' or 'N' for NOT) on items[0]
    binary,     // op on items[0] and items[1]; op: + - * / = < > l (<=) g (>=) n (<>) & (AND) | (OR)
  };
  Kind kind = Kind::number;
  Position where;
  double number = 0.0;
  int symbol = -1;     // word, variable
  int primitive = -1;  // call of a primitive: its index in primitives()
  int procedure = -1;  // call of a procedure: its index in the workspace
  char op = 0;
  std::string spelling;  // a call's name, a word's or variable's name, as written
  NodeList items;
};

struct Procedure {
  std::string name;         // as written in its definition
  std::vector<int> params;  // symbols
  std::vector<std::string> param_names;
  NodeList body;
  Position where;
  std::string to_word = "TO", end_word = "END";  // as written, for printing back
  bool defined = false;  // false until its definition has been read
};

// Hashes strings and views alike, so that a look-up by a view makes no string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

// Everything parsed so far, and the names it knows: the procedures (a later
// text may call those of an earlier one) and the symbols (names of variables
// and words, compared without case and accents).
class Workspace {
 public:
  int symbol(std::string_view key);  // the symbol of a normalised name, made if new
  const std::string& symbol_name(int symbol) const { return symbol_names_[symbol]; }
  std::size_t symbol_count() const { return symbol_names_.size(); }

  int find_procedure(std::string_view key) const;  // -1 when there is none
  int add_procedure(std::string key, Procedure procedure);
  Procedure& procedure(int index) { return procedures_[static_cast<std::size_t>(index)]; }
  const Procedure& procedure(int index) const { return procedures_[static_cast<std::size_t>(index)]; }
  std::size_t procedure_count() const { return procedures_.size(); }

  Node& new_node() { return nodes_.emplace_back(); }

 private:
  std::deque<Node> nodes_;  // stable addresses
  std::vector<std::string> symbol_names_;
  NameIndex symbols_;
  std::deque<Procedure> procedures_;
  NameIndex procedure_index_;
};

// One parsed text: its procedures (indices in the workspace) and its
// instructions, in order.
struct Chunk {
  std::vector<int> procedures;
  NodeList instructions;
  std::vector<Error> errors;  // every error found; nothing runs when there is one
};

// Parses a text into the workspace. Errors are collected (the parser goes on at
// the next line), not thrown.
Chunk parse(Workspace& workspace, std::string_view text);

// The text of a parsed chunk: procedures first, then the instructions, one per
// line; parsing it again gives the same tree.
std::string print(const Workspace& workspace, const Chunk& chunk);
// The text of one instruction or value.
std::string print_instruction(const Workspace& workspace, const Node& node);

// ---- Words of the language -------------------------------------------------------------

// The shortest text that reads back as the same number.
std::string number_text(double value);

// A name without case or accents, as the language compares names: "Répète" gives "REPETE".
std::string normalise(std::string_view word);
// The number of single-character edits between two strings.
std::size_t edit_distance(std::string_view a, std::string_view b);

enum class Role { command, function, control };

struct Primitive {
  const char* fr_long;
  const char* fr_short;  // "" when there is none
  const char* en_long;
  const char* en_short;
  const char* library;        // the library's name, "" for words that are not library calls
  const char* library_short;  // ""
  int inputs;
  Role role;
  bool turtle;  // a turtle command: reported to the observer, traced
};

// The primitives, in the order of the tables of the README.
std::span<const Primitive> primitives();
// The index of a primitive by any of its names (normalised), or -1.
int find_primitive(std::string_view key);
// The nearest known name to a misspelt one (in the language's names first), or "".
std::string suggest(const Workspace& workspace, std::string_view key, Language language);

// ---- Values and running ------------------------------------------------------------------

struct Value {
  enum class Type : std::uint8_t { none, number, boolean, word, list };
  Type type = Type::none;
  bool boolean = false;
  int symbol = -1;             // word
  double number = 0.0;         // number
  const Node* list = nullptr;  // list
};

// One active procedure, with its inputs' values.
struct Frame {
  int procedure = -1;
  Position called_at;
  std::vector<std::pair<int, Value>> locals;  // inputs first, then LOCAL names
  std::int64_t repcount = -1;                 // innermost REPEAT's count in this frame
};

// A turtle command about to run or just run.
struct CommandEvent {
  const Primitive& primitive;
  std::span<const double> inputs;  // the numbers it is given (rounded as the library rounds them)
  Position where;
  std::span<const Frame> stack;  // outermost first
};

class Observer {
 public:
  virtual ~Observer() = default;
  // Before a turtle command; false stops the program there (Stopped).
  virtual bool before(const CommandEvent&) { return true; }
  virtual void after(const CommandEvent&) {}
  // A line of PRINT.
  virtual void print(const std::string& line) = 0;
};

struct RunOptions {
  std::int64_t max_steps = 0;  // 0: no limit
  int max_depth = DEFAULT_MAX_DEPTH;
  // Bytes of machine stack the calls may take below run(): a last guard
  // against running out of stack, whatever max_depth says.
  std::size_t max_stack_bytes = std::size_t{4} << 20;
  Language language = Language::en;  // of PRINT's TRUE and FALSE
};

// Runs chunks of a workspace. Variables made at top level stay from one run to
// the next, as in a session.
class Interpreter {
 public:
  Interpreter(Workspace& workspace, Observer& observer, RunOptions options = {});
  ~Interpreter();
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // Runs the chunk's instructions; throws Error (with its chain) or Stopped. The
  // chunk must have no errors.
  void run(const Chunk& chunk);
  // Steps counted since the interpreter was made: every call and every round of
  // a loop is one.
  std::int64_t steps() const;

 private:
  struct Machine;
  std::unique_ptr<Machine> machine_;
};

}  // namespace logo
