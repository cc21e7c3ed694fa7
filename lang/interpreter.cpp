// interpreter.cpp - runs a parsed tree: values, variables with dynamic scope,
// procedures, control words and the turtle commands through turtle/tortel.h.
//
// Every call and every round of a loop is a step; the steps and the depth of
// calls are limited so that any program ends. A turtle command's inputs are
// rounded half away from zero to whole numbers, as the library rounds, and one
// outside the library's 16-bit range is an error rather than a wrap. Every
// turtle command goes to the observer before and after it runs; before() may
// stop the program, which then unwinds to run() with the screen as it is.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "lang/internal.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "turtle/tortel.h"

namespace logo {

namespace {

// Tells the caller how an instruction ended. run_list and the loops hand stop or output upward
// untouched, call_procedure turns stop into next at the edge of the procedure, and run() ends the
// program on a stop that reaches the top level. Errors and an observer's refusal travel as
// exceptions instead.
enum class Flow { next, stop, output };

// Size of the input array in turtle_command. The widest row of input_kinds is "nnnnb" with five
// slots; "p" is one input but fills two. A command with more inputs needs this raised first.
constexpr int MAX_TURTLE_INPUTS = 5;

// Colour names in both languages, by colour number.
constexpr std::array<std::array<const char*, 2>, 16> COLOUR_NAMES{{
    {"NOIR", "BLACK"},           {"BLEU", "BLUE"},           {"VERT", "GREEN"},
    {"CYAN", "CYAN"},            {"ROUGE", "RED"},           {"MAGENTA", "MAGENTA"},
    {"MARRON", "BROWN"},         {"GRISCLAIR", "LIGHTGRAY"}, {"GRISFONCE", "DARKGRAY"},
    {"BLEUCLAIR", "LIGHTBLUE"},  {"VERTCLAIR", "LIGHTGREEN"}, {"CYANCLAIR", "LIGHTCYAN"},
    {"ROUGECLAIR", "LIGHTRED"},  {"MAGENTACLAIR", "LIGHTMAGENTA"}, {"JAUNE", "YELLOW"},
    {"BLANC", "WHITE"},
}};

// The kind of each turtle command's inputs: n whole number of the 16-bit
// range, m milliseconds (0..65535), c colour, b TRUE or FALSE, p [x y],
// f fill pattern (0..12).
const char* input_kinds(int primitive) {
  // turtle_command indexes the string by the position of the input, so a row must be at least as
  // long as the command's input list. A command of four inputs or fewer that are plain 16-bit
  // numbers needs no row of its own.
  switch (primitive) {
    case P_SETPOS: return "p";
    case P_SETCOLOR: return "c";
    case P_ARCRIGHT: case P_ARCLEFT: case P_POLYRIGHT: case P_POLYLEFT: return "nnc";
    case P_CIRCLERIGHT: case P_CIRCLELEFT: return "nc";
    case P_ELLIPSE_UP_LEFT: case P_ELLIPSE_UP_RIGHT: case P_ELLIPSE_DOWN_LEFT: case P_ELLIPSE_DOWN_RIGHT:
    case P_ELLIPSE_RIGHT: case P_ELLIPSE_LEFT: return "nnnc";
    case P_FILL: return "cc";
    case P_PAINT: return "ccf";
    case P_SLOWNESS: case P_WAIT: return "m";
    case P_WINDTURTLE: return "nnnnb";
    case P_CONSTRUCTION: return "bbb";
    default: return "nnnn";  // as many as the command takes
  }
}

// Sine and cosine in degrees, exact where the result is 0, 1/2 or 1 in size.
double sine_degrees(double degrees) {
  // fmod keeps the sign of its first operand, so negative angles are moved up by a turn: -30 stays
  // -30, becomes 330 and gives exactly -0.5. The special cases are needed because pi is not exact
  // in a double, and the sine of 180 degrees would come out as a tiny number instead of 0.
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  if (a == 0 || a == 180) return 0.0;
  if (a == 90) return 1.0;
  if (a == 270) return -1.0;
  if (a == 30 || a == 150) return 0.5;
  if (a == 210 || a == 330) return -0.5;
  return std::sin(a * std::numbers::pi / 180.0);
}

// The conversion is defined only for values that fit in 16 bits, so inputs must have gone through
// whole() or colour() first.
std::int16_t as16(double value) { return static_cast<std::int16_t>(value); }

}  // namespace

// The state of a running program and the functions that walk the tree. exec() runs instructions
// and eval() works out values; the two call each other through procedures. Variables live in
// frames and globals, and fail() leaves from any depth by exception, so run() has to put depth and
// arguments right afterwards.
struct Interpreter::Machine {
  Workspace& ws;
  Observer& observer;
  RunOptions options;
  std::vector<Frame> frames;  // frames[0] is the top level; frames[1..depth) the active procedures
  std::size_t depth = 1;
  std::vector<Value> globals;  // by symbol; none: no value
  std::vector<Value> arguments;  // inputs of the calls being made
  // Counts on over successive runs of the same interpreter: run() does not set it back to zero, so
  // max_steps bounds their sum.
  std::int64_t steps = 0;
  // Where OUTPUT leaves its value for call_value or exec. The next OUTPUT overwrites it, so it is
  // read as soon as the procedure has returned.
  Value output;
  // Address of a local variable in run(), used to estimate how much native stack the recursion has
  // taken.
  const char* stack_base = nullptr;

  // Frame 0 must exist before anything runs, since run() and REPCOUNT at top level use it without
  // a test.
  Machine(Workspace& workspace, Observer& obs, RunOptions opts) : ws(workspace), observer(obs), options(opts) {
    frames.resize(1);
  }

  // A view into frames without the top level. It holds only until frames grows or depth changes,
  // so an observer must not keep it after the callback.
  std::span<const Frame> stack() const { return {frames.data() + 1, depth - 1}; }

  // ---- errors ----------------------------------------------------------------

  [[noreturn]] void fail(Problem problem, Position where, std::vector<std::string> args = {}) {
    Error error(problem, where, std::move(args));
    std::vector<std::string> chain;
    // Lists the active procedures innermost first: with depth 3 it takes frames[2], then
    // frames[1]. This has to happen before the throw, because run() resets depth while the
    // exception passes.
    for (std::size_t i = depth; i-- > 1;) chain.push_back(ws.procedure(frames[i].procedure).name);
    error.set_chain(std::move(chain));
    throw error;
  }

  std::string show(const Value& value) const {
    switch (value.type) {
      case Value::Type::number: return number_text(value.number);
      case Value::Type::boolean:
        return options.language == Language::fr ? (value.boolean ? "VRAI" : "FAUX") : (value.boolean ? "TRUE" : "FALSE");
      case Value::Type::word: return ws.symbol_name(value.symbol);
      case Value::Type::list: return print_instruction(ws, *value.list);
      case Value::Type::none: break;
    }
    // Reached by a value of type none, such as a local declared but not yet given a value.
    return "?";
  }

  // What an error calls the word or operator at fault ("+ wants a number").
  static std::string name_of(const Node& node) { return node.kind == Node::Kind::call ? node.spelling : op_name(node); }

  void count_step(Position where) {
    // A limit of zero or less means no limit. With a limit of 100 the hundredth step still runs
    // and the next one fails.
    if (++steps > options.max_steps && options.max_steps > 0) {
      fail(Problem::step_limit, where, {std::to_string(options.max_steps)});
    }
  }

  // ---- values ------------------------------------------------------------------

  double number(const Node& call, const Value& value) {
    if (value.type != Value::Type::number) fail(Problem::wants_number, call.where, {name_of(call), show(value)});
    return value.number;
  }

  // Accepts a truth value or a word that spells one, in either language whatever options.language
  // says, because the comparison is made on the normalised spelling.
  bool boolean(const Node& call, const Value& value) {
    if (value.type == Value::Type::boolean) return value.boolean;
    if (value.type == Value::Type::word) {
      const std::string key = normalise(ws.symbol_name(value.symbol));
      if (key == "VRAI" || key == "TRUE") return true;
      if (key == "FAUX" || key == "FALSE") return false;
    }
    fail(Problem::wants_boolean, call.where, {name_of(call), show(value)});
  }

  const Node& list(const Node& call, const Value& value) {
    if (value.type != Value::Type::list) fail(Problem::wants_list, call.where, {name_of(call), show(value)});
    return *value.list;
  }

  // A whole number in [low, high], rounded half away from zero.
  double whole(const Node& call, const Value& value, double low, double high) {
    const double x = number(call, value);
    // Most inputs are whole already: they need no rounding.
    const bool small = x > -2147483648.0 && x < 2147483648.0;
    // Converting to int32 is undefined for a double outside its range, hence the test of small
    // first. The range is checked after rounding: with a high limit of 32767, 32767.4 is accepted
    // as 32767, while 32767.5 becomes 32768 and is refused.
    const double rounded = small && static_cast<double>(static_cast<std::int32_t>(x)) == x ? x : std::round(x);
    if (rounded < low || rounded > high) {
      fail(Problem::out_of_range, call.where,
           {name_of(call), show(value), number_text(low), number_text(high)});
    }
    return rounded;
  }

  // Takes a number that rounds to 0..15 or a colour name. The index in COLOUR_NAMES is the colour
  // number, so the order of that table matters: ROUGE and RED both give 4.
  double colour(const Node& call, const Value& value) {
    if (value.type == Value::Type::number) {
      const double rounded = std::round(value.number);
      if (rounded >= 0 && rounded <= 15) return rounded;
    } else if (value.type == Value::Type::word) {
      const std::string key = normalise(ws.symbol_name(value.symbol));
      for (std::size_t c = 0; c < COLOUR_NAMES.size(); ++c) {
        if (key == COLOUR_NAMES[c][0] || key == COLOUR_NAMES[c][1]) return static_cast<double>(c);
      }
    }
    fail(Problem::wants_colour, call.where, {name_of(call), show(value)});
  }

  // Searches from the newest procedure back to the oldest, then the globals: this is the dynamic
  // scope, where a procedure sees its callers' locals. A local without a value is still found and
  // hides outer ones, while a global without a value counts as missing. The pointer is good only
  // until locals, frames or globals change size.
  Value* find_variable(int symbol) {
    for (std::size_t i = depth; i-- > 1;) {
      for (auto& [name, value] : frames[i].locals) {
        if (name == symbol) return &value;
      }
    }
    // The size is tested because globals grows only on assignment, so a symbol made since then may
    // lie past its end.
    if (static_cast<std::size_t>(symbol) < globals.size() && globals[static_cast<std::size_t>(symbol)].type != Value::Type::none) {
      return &globals[static_cast<std::size_t>(symbol)];
    }
    return nullptr;
  }

  // The symbol a word names as a variable (compared without case and accents).
  int variable_symbol(const Node& call, const Value& name) {
    if (name.type != Value::Type::word) fail(Problem::wants_word, call.where, {name_of(call), show(name)});
    // The word's own symbol keeps the spelling it was written with. Looking up the normalised
    // spelling gives one symbol for all its variants, the one under which MAKE and LOCAL store the
    // variable.
    return ws.symbol(normalise(ws.symbol_name(name.symbol)));
  }

  // Changes the nearest variable of that name, which may be a caller's local; a global is made
  // only when none is found.
  void assign(int symbol, const Value& value) {
    if (Value* found = find_variable(symbol)) {
      *found = value;
      return;
    }
    // Grows to the whole symbol count at once, so later assignments to symbols already known need
    // no further resize.
    if (static_cast<std::size_t>(symbol) >= globals.size()) globals.resize(ws.symbol_count());
    globals[static_cast<std::size_t>(symbol)] = value;
  }

  static Value of(double number) { return {Value::Type::number, false, -1, number, nullptr}; }
  static Value of_boolean(bool b) { return {Value::Type::boolean, b, -1, 0.0, nullptr}; }

  // Turns an overflow into an error at the operator that caused it: 1e308 * 10 is infinite and
  // stops here instead of spreading through later sums.
  double finite(const Node& node, double result) {
    if (!std::isfinite(result)) fail(Problem::not_a_real_result, node.where, {op_name(node)});
    return result;
  }

  static std::string op_name(const Node& node) {
    switch (node.op) {
      case 'l': return "<=";
      case 'g': return ">=";
      case 'n': return "<>";
      case '&': return "AND";
      case '|': return "OR";
      case 'N': return "NOT";
      default: return std::string(1, node.op);
    }
  }

  bool equal(const Value& a, const Value& b) const {
    // Values of different types are unequal, not an error, so "=" accepts a mixed pair where "<"
    // would demand numbers.
    if (a.type != b.type) return false;
    switch (a.type) {
      case Value::Type::number: return a.number == b.number;
      case Value::Type::boolean: return a.boolean == b.boolean;
      case Value::Type::word: return normalise(ws.symbol_name(a.symbol)) == normalise(ws.symbol_name(b.symbol));
      // Lists are equal when they print alike, even if they are different nodes of the tree.
      case Value::Type::list: return print_instruction(ws, *a.list) == print_instruction(ws, *b.list);
      case Value::Type::none: return true;
    }
    return false;
  }

  // The commonest inputs, a number or a variable, without the whole of eval.
  Value value_of(const Node& node) {
    if (node.kind == Node::Kind::number) return of(node.number);
    if (node.kind == Node::Kind::variable) {
      if (const Value* value = find_variable(node.symbol)) return *value;
    }
    return eval(node);
  }

  Value eval(const Node& node) {
    switch (node.kind) {
      case Node::Kind::number: return of(node.number);
      case Node::Kind::word: return {Value::Type::word, false, node.symbol, 0.0, nullptr};
      // The value points at the node and copies nothing. A list kept in a variable therefore needs
      // its tree to stay alive as long as the variable, and globals outlast a single run().
      case Node::Kind::list: return {Value::Type::list, false, -1, 0.0, &node};
      case Node::Kind::variable: {
        if (const Value* value = find_variable(node.symbol)) return *value;
        fail(Problem::no_such_variable, node.where, {node.spelling});
      }
      case Node::Kind::unary: {
        const Value operand = eval(*node.items[0]);
        if (node.op == 'N') return of_boolean(!boolean(node, operand));
        return of(-number(node, operand));
      }
      case Node::Kind::binary: return binary(node);
      case Node::Kind::call: return call_value(node);
    }
    return {};
  }

  Value binary(const Node& node) {
    const char op = node.op;
    const Value left = value_of(*node.items[0]);
    if (op == '&' || op == '|') {
      const bool a = boolean(node, left);
      // The left side alone decides when it is false for AND or true for OR. The right side is
      // then not evaluated, so a test such as :N <> 0 AND 10 / :N > 1 does not divide when N is 0.
      if (op == '&' ? !a : a) return of_boolean(a);
      return of_boolean(boolean(node, eval(*node.items[1])));
    }
    const Value right = value_of(*node.items[1]);
    if (op == '=') return of_boolean(equal(left, right));
    if (op == 'n') return of_boolean(!equal(left, right));
    const double a = number(node, left);
    const double b = number(node, right);
    switch (op) {
      case '+': return of(finite(node, a + b));
      case '-': return of(finite(node, a - b));
      case '*': return of(finite(node, a * b));
      case '/':
        // Tested before dividing, so that a zero divisor gets its own message rather than the one
        // finite() would give for an infinite result.
        if (b == 0) fail(Problem::division_by_zero, node.where, {"/"});
        return of(finite(node, a / b));
      case '<': return of_boolean(a < b);
      case '>': return of_boolean(a > b);
      case 'l': return of_boolean(a <= b);
      case 'g': return of_boolean(a >= b);
      default: return {};
    }
  }

  Value call_value(const Node& node) {
    if (node.procedure >= 0) {
      const Flow flow = call_procedure(node);
      // The procedure ended by STOP or by reaching its last instruction, so output may still hold
      // a value from an earlier call and must not be used.
      if (flow != Flow::output) fail(Problem::no_value, node.where, {node.spelling});
      return output;
    }
    // Counted here for primitives only; call_procedure counts its own step, and counting before
    // the branch above would charge a procedure twice.
    count_step(node.where);
    const auto input = [&](std::size_t i) { return eval(*node.items[i]); };
    switch (node.primitive) {
      case P_XCOR: return of(tortel::xcor);
      case P_YCOR: return of(tortel::ycor);
      case P_HEADING: return of(tortel::heading);
      case P_ROUND: return of(std::round(number(node, input(0))));
      case P_SQRT: {
        const Value value = input(0);
        const double x = number(node, value);
        if (x < 0) fail(Problem::negative_root, node.where, {node.spelling, show(value)});
        return of(std::sqrt(x));
      }
      case P_SIN: return of(sine_degrees(number(node, input(0))));
      // A cosine is the sine 90 degrees further on, which keeps the exact results: COS 60 becomes
      // the sine of 150, exactly 0.5.
      case P_COS: return of(sine_degrees(number(node, input(0)) + 90.0));
      case P_ABS: return of(std::fabs(number(node, input(0))));
      case P_REMAINDER: {
        const double a = number(node, input(0));
        const double b = number(node, input(1));
        if (b == 0) fail(Problem::division_by_zero, node.where, {node.spelling});
        // The result takes the sign of the first input: the remainder of -7 by 3 is -1, not 2.
        return of(std::fmod(a, b));
      }
      case P_RANDOM:
        return of(crt::random(static_cast<int>(whole(node, input(0), 1, std::numeric_limits<int>::max()))));
      case P_REPCOUNT: {
        // Looks at the current frame alone, and a new frame starts at -1. A procedure called from
        // inside a REPEAT therefore cannot read its caller's count.
        const std::int64_t count = frames[depth - 1].repcount;
        if (count < 0) fail(Problem::repcount_outside, node.where, {node.spelling});
        return of(static_cast<double>(count));
      }
      case P_TRUE: return of_boolean(true);
      case P_FALSE: return of_boolean(false);
      default: break;
    }
    fail(Problem::no_value, node.where, {node.spelling});
  }

  // ---- instructions ---------------------------------------------------------

  Flow run_list(const Node& list) {
    for (const Node* item : list.items) {
      if (const Flow flow = exec(*item); flow != Flow::next) return flow;
    }
    return Flow::next;
  }

  // Runs one instruction. Anything that would leave a value behind is an error here: a bare
  // expression, a function, or a procedure that ended with OUTPUT.
  Flow exec(const Node& node) {
    if (node.kind != Node::Kind::call) fail(Problem::unused_value, node.where, {print_instruction(ws, node)});
    if (node.procedure >= 0) {
      const Flow flow = call_procedure(node);
      if (flow == Flow::output) fail(Problem::unused_value, node.where, {show(output)});
      // call_procedure has already turned a stop into next, so STOP inside a procedure does not
      // end its caller.
      return Flow::next;
    }
    const Primitive& primitive = primitives()[static_cast<std::size_t>(node.primitive)];
    if (primitive.role == Role::function) fail(Problem::unused_value, node.where, {print_instruction(ws, node)});
    count_step(node.where);
    if (primitive.turtle) {
      turtle_command(node, primitive);
      return Flow::next;
    }
    return control(node);
  }

  Flow control(const Node& node) {
    const auto input = [&](std::size_t i) { return eval(*node.items[i]); };
    switch (node.primitive) {
      case P_PRINT: {
        observer.print(show(input(0)));
        return Flow::next;
      }
      case P_REPEAT: {
        const double count = std::round(number(node, input(0)));
        const Node& body = list(node, input(1));
        Frame& frame = frames[depth - 1];
        // Kept so that REPCOUNT is right again after an inner loop: in REPEAT 2 [REPEAT 3 [] PRINT
        // REPCOUNT] the prints are 1 and 2. At the outermost loop the kept value is -1.
        const std::int64_t outer = frame.repcount;
        // Counts past 2^62 cannot end within any step limit anyway.
        const auto rounds = static_cast<std::int64_t>(std::min(count, 4.6e18));
        for (std::int64_t round = 1; round <= rounds; ++round) {
          // Each round costs a step even when the body is empty; otherwise REPEAT with a huge
          // count and [] would run on without meeting the step limit.
          count_step(node.where);
          // The frame is indexed afresh because a call in the body may grow frames and move its
          // elements, which would leave a reference dangling.
          frames[depth - 1].repcount = round;
          if (const Flow flow = run_list(body); flow != Flow::next) {
            frames[depth - 1].repcount = outer;
            return flow;
          }
        }
        frames[depth - 1].repcount = outer;
        (void)frame;
        return Flow::next;
      }
      case P_IF: {
        const bool condition = boolean(node, input(0));
        // Both inputs are checked whatever the condition is, so a second input that is not a list
        // fails even when the condition is false.
        const Node& body = list(node, input(1));
        return condition ? run_list(body) : Flow::next;
      }
      case P_IFELSE: {
        const bool condition = boolean(node, input(0));
        const Node& yes = list(node, input(1));
        const Node& no = list(node, input(2));
        return run_list(condition ? yes : no);
      }
      case P_WHILE: {
        const Node& test = list(node, input(0));
        const Node& body = list(node, input(1));
        for (;;) {
          count_step(node.where);
          // The test is a list so that it can be evaluated again before each round. It must hold
          // exactly one expression; an empty list is an error, not false.
          if (test.items.size() != 1) fail(Problem::wants_boolean, node.where, {node.spelling, print_instruction(ws, test)});
          if (!boolean(node, eval(*test.items[0]))) return Flow::next;
          if (const Flow flow = run_list(body); flow != Flow::next) return flow;
        }
      }
      case P_STOP: return Flow::stop;
      case P_OUTPUT: {
        if (depth <= 1) fail(Problem::stop_outside, node.where, {node.spelling});
        // The input may call procedures that write output themselves. They have finished by the
        // time this assignment is made, and no instruction runs between it and the caller's
        // reading.
        output = input(0);
        return Flow::output;
      }
      case P_MAKE: {
        const int symbol = variable_symbol(node, input(0));
        // The value is worked out before the variable changes, so MAKE "N :N + 1 reads the old N.
        assign(symbol, input(1));
        return Flow::next;
      }
      case P_LOCAL: {
        const int symbol = variable_symbol(node, input(0));
        if (depth <= 1) return Flow::next;  // at top level every variable is global
        auto& locals = frames[depth - 1].locals;
        // A second LOCAL of the same name, or one that names a parameter, keeps the existing
        // variable and its value.
        for (const auto& [name, value] : locals) {
          if (name == symbol) return Flow::next;
        }
        // Added without a value so that a following MAKE finds this entry instead of a caller's
        // variable or a global.
        locals.emplace_back(symbol, Value{});
        return Flow::next;
      }
      default: break;
    }
    return Flow::next;
  }

  // Makes the call in a fixed order: checks, inputs, limits, new frame, body. depth rises only
  // once the frame is filled, so an error before that is reported as the caller's.
  Flow call_procedure(const Node& node) {
    const Procedure& procedure = ws.procedure(node.procedure);
    if (!procedure.defined) fail(Problem::unknown_word, node.where, {node.spelling, "", ""});
    // The call was parsed with a certain number of inputs. If the procedure now has another number
    // of parameters, pairing the two lists below would run past one of them or leave names unset.
    if (procedure.params.size() != node.items.size()) {
      fail(Problem::arity_changed, node.where, {node.spelling, std::to_string(procedure.params.size())});
    }
    count_step(node.where);
    // Inputs are worked out where the call stands, before the procedure's own
    // names exist; they wait on a stack of their own, since inputs may call too.
    const std::size_t first = arguments.size();
    for (const Node* input : node.items) {
      const Value value = value_of(*input);
      // Nested calls share this stack. For F 1 G 2, F pushes 1, G pushes 2 above it and cuts back
      // to its own start, then F pushes G's result, leaving F's two inputs side by side from
      // first.
      arguments.push_back(value);
    }

    // depth includes the top level, so with max_depth 3 three procedures may be active and the
    // call of a fourth fails.
    if (static_cast<int>(depth) > options.max_depth) fail(Problem::depth_limit, node.where, {std::to_string(options.max_depth)});
    const char here = 0;
    // The distance between two locals approximates the native stack in use, taking it that the
    // stack grows downward. Deeply nested expressions and lists use stack without raising depth,
    // which the limit above would not notice.
    const auto used = reinterpret_cast<std::uintptr_t>(stack_base) - reinterpret_cast<std::uintptr_t>(&here);
    if (stack_base != nullptr && used > options.max_stack_bytes) {
      fail(Problem::depth_limit, node.where, {std::to_string(depth - 1)});
    }
    // Frames of finished procedures stay in the vector and are used again, so it grows only when
    // the calls go deeper than before.
    if (depth == frames.size()) frames.emplace_back();
    Frame& frame = frames[depth];
    frame.procedure = node.procedure;
    frame.called_at = node.where;
    frame.repcount = -1;
    // The frame may come from an earlier call; without this its old variables would be found by
    // name.
    frame.locals.clear();
    for (std::size_t i = 0; i < node.items.size(); ++i) frame.locals.emplace_back(procedure.params[i], arguments[first + i]);
    // Gives back this call's share of the stack before the body runs, leaving the inputs that
    // outer calls are still collecting.
    arguments.resize(first);
    ++depth;
    Flow flow = Flow::next;
    for (const Node* instruction : procedure.body) {
      flow = exec(*instruction);
      if (flow != Flow::next) break;
    }
    --depth;
    // A stop ends this procedure only, while output goes on to the caller, which either uses the
    // value or rejects it.
    return flow == Flow::stop ? Flow::next : flow;
  }

  // ---- the turtle -------------------------------------------------------------

  void turtle_command(const Node& node, const Primitive& primitive) {
    std::array<double, MAX_TURTLE_INPUTS> inputs{};
    std::size_t count = 0;
    const char* kinds = input_kinds(node.primitive);
    for (std::size_t i = 0; i < node.items.size(); ++i) {
      const Value value = value_of(*node.items[i]);
      switch (kinds[i]) {
        case 'p': {
          const Node& position = list(node, value);
          if (position.items.size() != 2) fail(Problem::wants_position, node.where, {node.spelling, show(value)});
          for (const Node* item : position.items) {
            // The items of the list are expressions worked out now, so a position may contain
            // variables and not just literal numbers.
            const Value coordinate = eval(*item);
            if (coordinate.type != Value::Type::number) fail(Problem::wants_position, node.where, {node.spelling, show(value)});
            inputs[count++] = whole(node, coordinate, -32768, 32767);
          }
          break;
        }
        case 'c': inputs[count++] = colour(node, value); break;
        case 'b': inputs[count++] = boolean(node, value) ? 1 : 0; break;
        case 'm': inputs[count++] = whole(node, value, 0, 65535); break;
        case 'f': inputs[count++] = whole(node, value, 0, 12); break;
        default: inputs[count++] = whole(node, value, -32768, 32767); break;
      }
    }
    if (node.primitive == P_WINDOW || node.primitive == P_WINDTURTLE) check_window(node, inputs);
    // Built after the inputs, whose evaluation may have grown frames and moved what stack() points
    // to. Both spans refer to storage that is valid only during this command.
    const CommandEvent event{primitive, std::span<const double>(inputs.data(), count), node.where, stack()};
    // A refusal skips both the command and after(), so an observer cannot count on a matching
    // after() for each before().
    if (!observer.before(event)) throw Stopped();
    perform(node.primitive, inputs);
    observer.after(event);
  }

  // The corners must lie on the screen with the first strictly above and left of the second. On a
  // screen of 640 x 480, 0 0 639 479 passes and 0 0 640 479 fails. The check needs graphics to be
  // open, as it asks for the current size.
  void check_window(const Node& node, const std::array<double, MAX_TURTLE_INPUTS>& in) {
    const bool inside = in[0] >= 0 && in[1] >= 0 && in[2] <= graph::getmaxx() && in[3] <= graph::getmaxy() &&
                        in[0] < in[2] && in[1] < in[3];
    if (!inside) fail(Problem::bad_window, node.where, {node.spelling});
  }

  static void perform(int primitive, const std::array<double, MAX_TURTLE_INPUTS>& in) {
    const auto n = [&](std::size_t i) { return as16(in[i]); };
    switch (primitive) {
      case P_FORWARD: tortel::forwrd(n(0)); break;
      case P_BACK: tortel::back(n(0)); break;
      case P_RIGHT: tortel::turnright(n(0)); break;
      case P_LEFT: tortel::turnleft(n(0)); break;
      case P_PENUP: tortel::penup(); break;
      case P_PENDOWN: tortel::pendown(); break;
      case P_HIDETURTLE: tortel::hideturtle(); break;
      case P_SHOWTURTLE: tortel::showturtle(); break;
      case P_HOME: tortel::origin(); break;
      case P_CLEARSCREEN: tortel::clearscr(); break;
      // The difference may be negative, which turns the other way: heading 90 and input 30 give
      // -60. Whole turns are dropped first, so 450 at heading 90 turns by 0.
      case P_SETHEADING:
        // Turning by the difference keeps the library's rule that a turn never draws.
        tortel::turnright(as16(std::fmod(in[0], 360.0) - tortel::heading));
        break;
      case P_SETPOS: tortel::setposxyh(n(0), n(1), tortel::heading); break;
      case P_SETPOSXYH: tortel::setposxyh(n(0), n(1), n(2)); break;
      case P_SETCOLOR: graph::setcolor(n(0)); break;
      case P_ARCRIGHT: tortel::arcr(n(0), n(1), n(2)); break;
      case P_ARCLEFT: tortel::arcl(n(0), n(1), n(2)); break;
      case P_CIRCLERIGHT: tortel::circler(n(0), n(1)); break;
      case P_CIRCLELEFT: tortel::circlel(n(0), n(1)); break;
      case P_POLYRIGHT: tortel::polyright(n(0), n(1), n(2)); break;
      case P_POLYLEFT: tortel::polyleft(n(0), n(1), n(2)); break;
      case P_ELLIPSE_UP_LEFT: tortel::ellipsehl(n(0), n(1), n(2), n(3)); break;
      case P_ELLIPSE_UP_RIGHT: tortel::ellipsehr(n(0), n(1), n(2), n(3)); break;
      case P_ELLIPSE_DOWN_LEFT: tortel::ellipsedl(n(0), n(1), n(2), n(3)); break;
      case P_ELLIPSE_DOWN_RIGHT: tortel::ellipsedr(n(0), n(1), n(2), n(3)); break;
      case P_ELLIPSE_RIGHT: tortel::ellipser(n(0), n(1), n(2), n(3)); break;
      case P_ELLIPSE_LEFT: tortel::ellipsel(n(0), n(1), n(2), n(3)); break;
      case P_FILL: case P_PAINT: {
        // The fill hides the turtle; a shown one comes back afterwards.
        const bool shown = tortel::turtle;
        // FILL has two inputs, so the solid pattern stands in for the third one that PAINT
        // supplies.
        tortel::paint(static_cast<std::uint8_t>(in[0]), static_cast<std::uint8_t>(in[1]),
                      primitive == P_FILL ? std::uint8_t{graph::SOLID_FILL} : static_cast<std::uint8_t>(in[2]));
        if (shown && primitive == P_FILL) tortel::showturtle();
        break;
      }
      // Read directly rather than through n(), because milliseconds go up to 65535 and a value
      // such as 40000 does not fit a signed 16-bit number.
      case P_SLOWNESS: tortel::pause = static_cast<std::uint16_t>(in[0]); break;
      case P_WAIT: crt::delay(static_cast<unsigned>(in[0])); break;
      case P_WINDOW: tortel::windturtle(n(0), n(1), n(2), n(3), true); break;
      case P_WINDTURTLE: tortel::windturtle(n(0), n(1), n(2), n(3), in[4] != 0); break;
      case P_CONSTRUCTION: tortel::endstartcoords(in[0] != 0, in[1] != 0, in[2] != 0); break;
      case P_TURTLEINFO: tortel::infotur(); break;
      default: break;
    }
  }
};

Interpreter::Interpreter(Workspace& workspace, Observer& observer, RunOptions options)
    : machine_(std::make_unique<Machine>(workspace, observer, options)) {}

Interpreter::~Interpreter() = default;

// Runs one chunk from the top level. Globals and the step count carry over from earlier runs,
// while depth and the top level's repeat count start afresh.
void Interpreter::run(const Chunk& chunk) {
  Machine& m = *machine_;
  const char base = 0;
  // Taken again at each run, since the host may call from a different depth of its own stack. Only
  // the address is used, not what it points to.
  m.stack_base = &base;
  m.depth = 1;
  m.frames[0].repcount = -1;
  try {
    for (const Node* instruction : chunk.instructions) {
      if (m.exec(*instruction) == Flow::stop) break;  // STOP at top level ends the program
    }
  } catch (...) {
    // An exception skips the clean-up in call_procedure and REPEAT, so it is done here; the
    // interpreter can then run another chunk. The error already carries its chain of procedures
    // and is passed on to the host.
    m.arguments.clear();
    m.depth = 1;
    m.frames[0].repcount = -1;
    throw;
  }
}

std::int64_t Interpreter::steps() const { return machine_->steps; }

}  // namespace logo
