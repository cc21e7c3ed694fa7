// parser.cpp - tokens to a tree, and the tree back to text.
//
// Logo needs to know how many inputs each word takes before it can read a
// line, so the parser first reads every procedure's heading (POUR/TO name
// :inputs ... on one line), then the whole text. Inputs are whole expressions,
// with the usual precedence (lowest first): OR, AND, NOT, comparisons, + -,
// * /, a sign. After an error it goes on at the next line, so that one run of
// --check reports every error.
#include <algorithm>
#include <unordered_set>

#include "lang/internal.h"

namespace logo {

namespace {

using K = Token::Kind;

// Precedence of an operator node, lowest first; a call with inputs has none
// (it takes everything after it), so it is bracketed as an operand.
enum Level { L_CALL = 0, L_OR = 1, L_AND = 2, L_NOT = 3, L_COMPARE = 4, L_ADD = 5, L_MULTIPLY = 6, L_SIGN = 7, L_ATOM = 8 };

// The default stands for the six comparisons, so a new operator that is not a comparison needs its
// own case here.
int level_of_op(char op) {
  switch (op) {
    case '|': return L_OR;
    case '&': return L_AND;
    case '+': case '-': return L_ADD;
    case '*': case '/': return L_MULTIPLY;
    default: return L_COMPARE;
  }
}

// Three comparisons have a letter as their one-character code: 'l' is <=, 'g' is >= and 'n' is <>,
// as op_text prints them.
bool is_comparison(char op) { return op == '=' || op == '<' || op == '>' || op == 'l' || op == 'g' || op == 'n'; }

// Recursive descent with one method per precedence level, each calling the next tighter one, from
// expression() down to atom(). A fault is thrown as an Error and caught around one instruction, in
// run() or definition(), which stores it in the chunk and goes on.
class Parser {
 public:
  Parser(Workspace& workspace, std::vector<Token> tokens, Chunk& chunk)
      : ws_(workspace), tokens_(std::move(tokens)), chunk_(chunk) {}

  void run() {
    // Must come first: call() takes the number of inputs of a procedure from its heading, even
    // when the definition stands further down.
    read_headings();
    while (peek().kind != K::end) {
      const std::size_t start = at_;
      try {
        if (peek().kind == K::word && is_to(peek().key)) {
          definition();
        } else if (peek().kind == K::word && is_end(peek().key)) {
          // definition() takes the closing word of its own body, so one met here has no definition
          // open.
          throw Error(Problem::end_without_to, peek().where, {std::string(peek().text)});
        } else {
          chunk_.instructions.push_back(instruction());
        }
      } catch (const Error& error) {
        chunk_.errors.push_back(error);
        skip_line(start);
      }
    }
  }

 private:
  // Looking past the end gives the last token again, so callers need no bounds check. The list
  // must not be empty, and the loops rely on its last token being the end token.
  const Token& peek(std::size_t ahead = 0) const { return tokens_[std::min(at_ + ahead, tokens_.size() - 1)]; }
  // Stays on the last token once it is reached. The reference remains good after at_ moves,
  // because tokens_ is not changed after construction.
  const Token& take() {
    const Token& token = tokens_[at_];
    if (at_ + 1 < tokens_.size()) ++at_;
    return token;
  }
  // After an error: on to the first token of a later line than the one the error's instruction began on.
  void skip_line(std::size_t start) {
    const int line = std::max(tokens_[start].where.line, peek().where.line);
    if (at_ == start) take();
    while (peek().kind != K::end && peek().where.line <= line) take();
  }

  // Every "POUR name :a :b" of the text, so that calls before a definition know its inputs.
  void read_headings() {
    for (std::size_t i = 0; i + 1 < tokens_.size(); ++i) {
      const Token& to = tokens_[i];
      const Token& name = tokens_[i + 1];
      // The name must be on the heading's own line; definition() makes the same test and throws
      // when it fails.
      if (to.kind != K::word || !is_to(to.key) || name.kind != K::word || name.where.line != to.where.line) continue;
      if (find_primitive(name.key) >= 0 || is_to(name.key) || is_end(name.key)) continue;  // told when read
      Procedure procedure;
      procedure.name = name.text;
      procedure.where = to.where;
      for (std::size_t j = i + 2; j < tokens_.size() && tokens_[j].where.line == to.where.line; ++j) {
        // Stops quietly at the first token that is not a parameter; definition() meets it again
        // and reports it.
        if (tokens_[j].kind != K::variable) break;
        procedure.params.push_back(ws_.symbol(tokens_[j].key));
        procedure.param_names.emplace_back(tokens_[j].text);
      }
      const int known = ws_.find_procedure(name.key);
      // The first heading wins within one text: with POUR CARRE :a and later POUR CARRE :a :b,
      // calls read one input. A procedure left in the workspace by an earlier text is not in the
      // set, so its record is replaced.
      if (known >= 0 && headed_here_.count(known) > 0) continue;  // a second definition: told when read
      headed_here_.insert(ws_.add_procedure(name.key, std::move(procedure)));
    }
  }

  void definition() {
    const Token& to = take();
    const Token& name = peek();
    if (name.kind != K::word || name.where.line != to.where.line) throw Error(Problem::to_needs_name, to.where, {std::string(to.text)});
    if (find_primitive(name.key) >= 0 || is_to(name.key) || is_end(name.key) || is_and(name.key) ||
        is_or(name.key) || is_not(name.key)) {
      throw Error(Problem::primitive_name, name.where, {std::string(name.text)});
    }
    take();
    // Found for certain: read_headings() has registered each name that passes the tests above, so
    // the index is not checked for -1.
    const int index = ws_.find_procedure(name.key);
    // The reference is held while the whole body is read. That works because procedures are added
    // only in read_headings(), which has finished by now.
    Procedure& procedure = ws_.procedure(index);
    if (procedure.defined) {
      // The body is read all the same, so that the errors after it are the true ones.
      chunk_.errors.emplace_back(Problem::already_defined, name.where,
                                 std::vector{std::string(name.text), std::to_string(procedure.where.line)});
    }
    // Parameters are compared by symbol, which comes from the token's key, and not by their
    // spelling.
    std::vector<int> seen;
    // The heading takes in its entire line, so the body can only start on the next one.
    while (peek().kind != K::end && peek().where.line == to.where.line) {
      const Token& param = take();
      if (param.kind != K::variable) throw Error(Problem::bad_parameter, param.where, {std::string(param.text)});
      const int symbol = ws_.symbol(param.key);
      if (std::find(seen.begin(), seen.end(), symbol) != seen.end()) {
        throw Error(Problem::duplicate_parameter, param.where, {std::string(param.text)});
      }
      seen.push_back(symbol);
    }
    NodeList body;
    // Errors inside the body are caught here, line by line, so one bad instruction does not end
    // the definition. The missing end is thrown outside the inner try and reaches run(), with the
    // position of the heading.
    for (;;) {
      const Token& token = peek();
      if (token.kind == K::end) throw Error(Problem::to_without_end, to.where, {std::string(name.text)});
      if (token.kind == K::word && is_end(token.key)) {
        take();
        break;
      }
      const std::size_t start = at_;
      try {
        if (token.kind == K::word && is_to(token.key)) throw Error(Problem::to_inside, token.where, {std::string(token.text)});
        body.push_back(instruction());
      } catch (const Error& error) {
        chunk_.errors.push_back(error);
        skip_line(start);
      }
    }
    // A second definition has been read only for its errors; its body is dropped and the first one
    // stays in force.
    if (!procedure.defined) {
      procedure.body = std::move(body);
      procedure.where = to.where;
      procedure.defined = true;
      procedure.to_word = std::string(to.text);
      // The loop is left only just after taking the closing word, so the token before at_ is that
      // word. It is kept, like the opening one, so that print() gives back the words the program
      // used.
      procedure.end_word = std::string(tokens_[at_ - 1].text);
      chunk_.procedures.push_back(index);
    }
  }

  // An instruction: a command, a control word or a procedure; a value alone is an error.
  const Node* instruction() {
    const Token& first = peek();
    const Node* node = expression();
    // A call to a procedure passes whether or not it gives a value, since the heading does not
    // tell. Among primitives only functions are refused. Parentheses leave no node, so (AVANCE 10)
    // is accepted as well, while 3 + 4 is a binary node and is reported at the 3.
    const bool command = node->kind == Node::Kind::call &&
                         (node->procedure >= 0 || primitives()[static_cast<std::size_t>(node->primitive)].role != Role::function);
    if (!command) throw Error(Problem::unused_value, first.where, {shown(first)});
    return node;
  }

  // The token's text leaves out the colon or the quote, so they are put back for the message.
  static std::string shown(const Token& token) {
    switch (token.kind) {
      case K::variable: return ":" + std::string(token.text);
      case K::quoted: return "\"" + std::string(token.text);
      case K::open_list: return "[";
      case K::open_paren: return "(";
      case K::op: return std::string(1, token.op);
      default: return std::string(token.text);
    }
  }

  // Guards the parser's own recursion: every expression inside another (in
  // brackets, parentheses or as an input) and every sign counts one level.
  struct Nest {
    explicit Nest(Parser& parser, Position where) : parser_(parser) {
      // The count is undone before the throw because a destructor does not run for an object whose
      // constructor failed. Without that, each such error would leave the depth one too high for
      // the rest of the text.
      if (++parser_.depth_ > MAX_NESTING) {
        --parser_.depth_;
        throw Error(Problem::nesting_too_deep, where, {std::to_string(MAX_NESTING)});
      }
    }
    // Runs during unwinding too, so the depth is back to its old value when an error is caught.
    ~Nest() { --parser_.depth_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;
    Parser& parser_;
  };

  // The workspace hands out the nodes and the tree links them by plain pointers, so the workspace
  // must outlive the tree. Callers keep the reference while they read inner nodes, which is why
  // new_node() must not move earlier ones.
  Node& make(Node::Kind kind, Position where) {
    Node& node = ws_.new_node();
    node.kind = kind;
    node.where = where;
    return node;
  }

  const Node* binary(char op, const Node* left, const Node* right, Position where) {
    Node& node = make(Node::Kind::binary, where);
    node.op = op;
    node.items = {left, right};
    return &node;
  }

  // The loop makes OR group to the left: a OR b OR c becomes (a OR b) OR c. The other binary
  // levels work the same way. Each operator node carries the position of its operator, not of its
  // left operand.
  const Node* expression() {
    Nest nest(*this, peek().where);
    const Node* left = conjunction();
    while (peek().kind == K::word && is_or(peek().key)) {
      const Position where = take().where;
      left = binary('|', left, conjunction(), where);
    }
    return left;
  }

  const Node* conjunction() {
    const Node* left = negation();
    while (peek().kind == K::word && is_and(peek().key)) {
      const Position where = take().where;
      left = binary('&', left, negation(), where);
    }
    return left;
  }

  // NOT takes a whole comparison, so NOT :a = 3 means NOT (:a = 3), but it stops before AND and
  // OR. It calls itself, so NOT NOT is allowed and each one costs a nesting level.
  const Node* negation() {
    if (peek().kind == K::word && is_not(peek().key)) {
      Nest nest(*this, peek().where);
      Node& node = make(Node::Kind::unary, take().where);
      node.op = 'N';
      node.items = {negation()};
      return &node;
    }
    return comparison();
  }

  const Node* comparison() {
    const Node* left = sum();
    // A chain is accepted and grouped to the left: 1 < 2 < 3 is read as (1 < 2) < 3.
    while (peek().kind == K::op && is_comparison(peek().op)) {
      const Token& op = take();
      left = binary(op.op, left, sum(), op.where);
    }
    return left;
  }

  const Node* sum() {
    const Node* left = product();
    // A tight minus ("-10" after a space) begins the next input instead.
    while (peek().kind == K::op && (peek().op == '+' || (peek().op == '-' && !peek().tight_minus))) {
      const Token& op = take();
      left = binary(op.op, left, product(), op.where);
    }
    return left;
  }

  const Node* product() {
    const Node* left = sign();
    while (peek().kind == K::op && (peek().op == '*' || peek().op == '/')) {
      const Token& op = take();
      left = binary(op.op, left, sign(), op.where);
    }
    return left;
  }

  // The sign binds tighter than * and /, so -2 * 3 is (-2) * 3, and 2 * -3 needs no parentheses.
  const Node* sign() {
    if (peek().kind == K::op && peek().op == '-') {
      Nest nest(*this, peek().where);
      Node& node = make(Node::Kind::unary, take().where);
      node.op = '-';
      node.items = {sign()};
      return &node;
    }
    return atom();
  }

  const Node* atom() {
    const Token& token = peek();
    switch (token.kind) {
      case K::number: {
        Node& node = make(Node::Kind::number, take().where);
        node.number = token.number;
        return &node;
      }
      case K::variable:
      case K::quoted: {
        Node& node = make(token.kind == K::variable ? Node::Kind::variable : Node::Kind::word, token.where);
        node.spelling = token.text;
        node.symbol = ws_.symbol(token.kind == K::variable ? token.key : token.text);
        take();
        return &node;
      }
      case K::open_list: return list();
      case K::open_paren: {
        const Token& open = take();
        // The inner expression is returned as it is, with no node for the parentheses; the shape
        // of the tree holds the grouping, and print_operand() works out where brackets are needed.
        const Node* inside = expression();
        if (peek().kind != K::close_paren) {
          // When the text has run out, the error points at the opening parenthesis; otherwise it
          // points at the token found in place of the closing one.
          if (peek().kind == K::end) throw Error(Problem::missing_close, open.where, {"("});
          throw Error(Problem::unexpected, peek().where, {shown(peek())});
        }
        take();
        return inside;
      }
      case K::word: return call();
      case K::close_list: throw Error(Problem::stray_close, token.where, {"]"});
      case K::close_paren: throw Error(Problem::stray_close, token.where, {")"});
      case K::op: throw Error(Problem::unexpected, token.where, {shown(token)});
      case K::end: break;
    }
    throw Error(Problem::unexpected_end, token.where);
  }

  // Data such as [10 20] and blocks such as [AVANCE 10] give the same kind of node, so the items
  // are read with expression() and not with instruction(), which would refuse plain values.
  const Node* list() {
    const Token& open = take();
    Node& node = make(Node::Kind::list, open.where);
    while (peek().kind != K::close_list) {
      const Token& token = peek();
      if (token.kind == K::end) throw Error(Problem::missing_close, open.where, {"["});
      // A bracket left open inside a procedure is stopped here, at the closing word of the
      // definition, instead of running on through the rest of the text.
      if (token.kind == K::word && (is_to(token.key) || is_end(token.key))) {
        throw Error(Problem::to_inside, token.where, {std::string(token.text)});
      }
      node.items.push_back(expression());
    }
    take();
    return &node;
  }

  const Node* call() {
    const Token& name = take();
    if (is_to(name.key) || is_end(name.key)) throw Error(Problem::to_inside, name.where, {std::string(name.text)});
    // These words are taken by the operator levels above, so one that arrives here stands where an
    // operand should begin, as in 1 + ET.
    if (is_and(name.key) || is_or(name.key) || is_not(name.key)) {
      throw Error(Problem::unexpected, name.where, {std::string(name.text)});
    }
    Node& node = make(Node::Kind::call, name.where);
    node.spelling = name.text;
    int inputs = 0;
    // Primitives are looked up before procedures, so a primitive's name means the primitive
    // wherever it is called.
    if (const int primitive = find_primitive(name.key); primitive >= 0) {
      node.primitive = primitive;
      inputs = primitives()[static_cast<std::size_t>(primitive)].inputs;
    } else if (const int procedure = ws_.find_procedure(name.key); procedure >= 0) {
      node.procedure = procedure;
      inputs = static_cast<int>(ws_.procedure(procedure).params.size());
    } else {
      throw Error(Problem::unknown_word, name.where,
                  {std::string(name.text), suggest(ws_, name.key, Language::fr), suggest(ws_, name.key, Language::en)});
    }
    // Each input is a whole expression, so it takes in the operators after it: RACINE 9 + 16 has
    // the single input 9 + 16. To add to the result one writes (RACINE 9) + 16.
    for (int i = 0; i < inputs; ++i) {
      if (!starts_value(peek())) {
        throw Error(Problem::not_enough_inputs, name.where, {std::string(name.text), std::to_string(inputs)});
      }
      const Node* input = expression();
      // starts_value() has looked at the first token only, so a command in parentheses gets past
      // it: AVANCE (RECULE 10) is refused here, from the node itself.
      if (input->kind == Node::Kind::call && input->primitive >= 0 &&
          primitives()[static_cast<std::size_t>(input->primitive)].role != Role::function) {
        throw Error(Problem::no_value, input->where, {input->spelling});
      }
      node.items.push_back(input);
    }
    return &node;
  }

  // Whether a token can begin an input: a command word after a command is a
  // missing input rather than a command used as a value.
  bool starts_value(const Token& token) const {
    switch (token.kind) {
      case K::number: case K::variable: case K::quoted: case K::open_list: case K::open_paren: return true;
      case K::op: return token.op == '-';
      case K::word: {
        if (is_to(token.key) || is_end(token.key) || is_and(token.key) || is_or(token.key)) return false;
        const int primitive = find_primitive(token.key);
        // An unknown word counts as a possible input, so that call() reports it as unknown, with
        // its suggestions, and not as a missing input.
        return primitive < 0 || primitives()[static_cast<std::size_t>(primitive)].role == Role::function;
      }
      default: return false;
    }
  }

  Workspace& ws_;
  // Must stay unchanged during the parse, since methods hold references into it.
  std::vector<Token> tokens_;
  Chunk& chunk_;
  std::size_t at_ = 0;
  int depth_ = 0;
  // Indexes of the procedures whose heading has been seen in this text.
  std::unordered_set<int> headed_here_;
};

// ---- printing ------------------------------------------------------------------

int level_of(const Node& node) {
  switch (node.kind) {
    case Node::Kind::binary: return level_of_op(node.op);
    case Node::Kind::unary: return node.op == 'N' ? L_NOT : L_SIGN;
    // A call without inputs cannot swallow what follows, so POSX + 1 prints without brackets. With
    // inputs it is the lowest level, and (RACINE 9) + 1 keeps them.
    case Node::Kind::call: return node.items.empty() ? L_ATOM : L_CALL;
    default: return L_ATOM;
  }
}

void print_node(const Workspace& ws, const Node& node, std::string& out);

// An operand, bracketed when its own precedence is lower than its place wants.
void print_operand(const Workspace& ws, const Node& node, int wanted, std::string& out) {
  const bool bracket = level_of(node) < wanted;
  if (bracket) out += '(';
  print_node(ws, node, out);
  if (bracket) out += ')';
}

// The tree does not keep which word was written for AND and OR, so a program that used ET or OU is
// printed with the English ones.
const char* op_text(char op) {
  switch (op) {
    case 'l': return "<=";
    case 'g': return ">=";
    case 'n': return "<>";
    case '&': return "AND";
    case '|': return "OR";
    case '+': return "+";
    case '-': return "-";
    case '*': return "*";
    case '/': return "/";
    case '<': return "<";
    case '>': return ">";
    default: return "=";
  }
}

void print_node(const Workspace& ws, const Node& node, std::string& out) {
  switch (node.kind) {
    case Node::Kind::number: out += number_text(node.number); break;
    case Node::Kind::word: out += "\"" + node.spelling; break;
    case Node::Kind::variable: out += ":" + node.spelling; break;
    case Node::Kind::list:
      out += '[';
      for (std::size_t i = 0; i < node.items.size(); ++i) {
        if (i > 0) out += ' ';
        print_node(ws, *node.items[i], out);
      }
      out += ']';
      break;
    case Node::Kind::call:
      out += node.spelling;
      // Inputs need no brackets, since the parser reads each one as a full expression, and no
      // separators, since the number of inputs is known.
      for (const Node* input : node.items) {
        out += ' ';
        print_node(ws, *input, out);
      }
      break;
    case Node::Kind::unary:
      if (node.op == 'N') {
        out += "NOT ";
        // An operand at the same level goes without brackets, so NOT NOT prints plainly, while an
        // AND or OR under it is bracketed.
        print_operand(ws, *node.items[0], L_NOT, out);
      } else {
        out += '-';
        print_operand(ws, *node.items[0], L_SIGN, out);
      }
      break;
    case Node::Kind::binary: {
      const int level = level_of_op(node.op);
      print_operand(ws, *node.items[0], level, out);
      out += ' ';
      out += op_text(node.op);
      out += ' ';
      // The right operand must bind tighter than the operator, because chains group to the left.
      // For a - (b - c) the inner level is 5 and the wanted one 6, so the brackets stay; (a - b) -
      // c asks only for 5 on the left and prints as a - b - c.
      print_operand(ws, *node.items[1], level + 1, out);
      break;
    }
  }
}

}  // namespace

Chunk parse(Workspace& workspace, std::string_view text) {
  Chunk chunk;
  // A text of exactly the limit is still read. A longer one is refused before the lexer sees it,
  // and leaves the workspace unchanged.
  if (text.size() > MAX_PROGRAM_BYTES) {
    chunk.errors.emplace_back(Problem::program_too_long, Position{1, 1},
                              std::vector{std::to_string(MAX_PROGRAM_BYTES)});
    return chunk;
  }
  std::vector<Token> tokens = lex(text, chunk.errors);
  // A line the lexer found a fault in has that error alone: the parser's would follow from it.
  std::unordered_set<int> faulty_lines;
  for (const Error& error : chunk.errors) faulty_lines.insert(error.where().line);
  // The errors present now are the lexer's, and the parser adds its own after them. The removal
  // below starts at this index, so the lexer's errors are kept.
  const std::size_t lexical = chunk.errors.size();
  Parser(workspace, std::move(tokens), chunk).run();
  chunk.errors.erase(std::remove_if(chunk.errors.begin() + static_cast<std::ptrdiff_t>(lexical), chunk.errors.end(),
                                    [&](const Error& error) { return faulty_lines.count(error.where().line) > 0; }),
                     chunk.errors.end());
  // The definition loop and the lexer add errors out of text order. The sort is stable, so errors
  // at the same position keep the order in which they were added.
  std::stable_sort(chunk.errors.begin(), chunk.errors.end(), [](const Error& a, const Error& b) {
    return a.where().line != b.where().line ? a.where().line < b.where().line : a.where().column < b.where().column;
  });
  return chunk;
}

std::string print_instruction(const Workspace& workspace, const Node& node) {
  std::string out;
  print_node(workspace, node, out);
  return out;
}

// Definitions come first and loose instructions after them, whatever their order in the text.
// Bodies are fetched from the workspace by index, so it must be the one the chunk was parsed into,
// with those procedures not replaced since.
std::string print(const Workspace& workspace, const Chunk& chunk) {
  std::string out;
  for (const int index : chunk.procedures) {
    const Procedure& procedure = workspace.procedure(index);
    out += procedure.to_word + " " + procedure.name;
    for (const std::string& param : procedure.param_names) out += " :" + param;
    out += '\n';
    for (const Node* node : procedure.body) out += "  " + print_instruction(workspace, *node) + "\n";
    out += procedure.end_word + "\n";
  }
  for (const Node* node : chunk.instructions) out += print_instruction(workspace, *node) + "\n";
  return out;
}

}  // namespace logo
