// lexer.cpp - a program's text cut into tokens with their line and column.
//
// A minus sign is a sign, not a subtraction, when a space stands before it and
// none after ("AV :x -10" is two inputs, "AV :x - 10" one): the tokens record
// that, the parser decides.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lang/internal.h"
#include "platform/cp437.h"

namespace logo {

namespace {

bool is_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_word_char(unsigned char c) { return is_letter(c) || is_digit(c) || c == '.' || c == '?' || c == '!'; }
bool is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool ends_quoted(unsigned char c) { return is_space(c) || c == '[' || c == ']' || c == '(' || c == ')' || c == ';'; }

class Lexer {
 public:
  Lexer(std::string_view text, std::vector<Error>& errors) : text_(text), errors_(errors) {}

  std::vector<Token> run() {
    check_lines();
    std::vector<Token> tokens;
    tokens.reserve(text_.size() / 4 + 1);  // about one token in four bytes, as programs are written
    bool space_before = true;
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (is_space(c)) {
        advance();
        space_before = true;
        continue;
      }
      if (c == ';') {
        while (at_ < text_.size() && text_[at_] != '\n') advance();
        continue;
      }
      Token token;
      token.where = {line_, column_};
      if (read_token(token, space_before)) tokens.push_back(std::move(token));
      space_before = false;
    }
    Token end;
    end.where = {line_, column_};
    tokens.push_back(end);
    return tokens;
  }

 private:
  // Lines and the program are measured once, before anything is read.
  void check_lines() {
    std::size_t start = 0;
    int line = 1;
    while (start <= text_.size()) {
      std::size_t stop = text_.find('\n', start);
      if (stop == std::string_view::npos) stop = text_.size();
      if (stop - start > MAX_LINE_BYTES) {
        errors_.emplace_back(Problem::line_too_long, Position{line, 1}, std::vector{std::to_string(MAX_LINE_BYTES)});
      }
      start = stop + 1;
      ++line;
    }
  }

  // Moves past one character (a whole UTF-8 sequence), counting lines and columns.
  void advance() {
    const auto c = static_cast<unsigned char>(text_[at_]);
    if (c == '\n') {
      ++line_;
      column_ = 1;
      ++at_;
      return;
    }
    const cp437::Decoded d = cp437::decode_utf8(text_, at_);
    at_ += d.length == 0 ? 1 : d.length;
    ++column_;
  }

  void fail(Problem problem, Position where, std::string arg) {
    errors_.emplace_back(problem, where, std::vector<std::string>{std::move(arg)});
  }

  // A run of word characters from here, as written; malformed UTF-8 is an error.
  std::string_view take_word() {
    const std::size_t start = at_;
    while (at_ < text_.size() && is_word_char(static_cast<unsigned char>(text_[at_]))) {
      if (static_cast<unsigned char>(text_[at_]) >= 0x80 && cp437::decode_utf8(text_, at_).length == 0) break;
      advance();
    }
    return text_.substr(start, at_ - start);
  }

  bool check_length(const Token& token, std::string_view text) {
    if (text.size() <= MAX_WORD_BYTES) return true;
    fail(Problem::word_too_long, token.where, std::to_string(MAX_WORD_BYTES));
    return false;
  }

  bool read_token(Token& token, bool space_before) {
    using K = Token::Kind;
    const auto c = static_cast<unsigned char>(text_[at_]);
    const auto next = at_ + 1 < text_.size() ? static_cast<unsigned char>(text_[at_ + 1]) : 0;
    if (is_digit(c) || (c == '.' && is_digit(next))) return read_number(token);
    if (is_letter(c)) {
      if (c >= 0x80 && cp437::decode_utf8(text_, at_).length == 0) return bad_byte(token);
      token.kind = K::word;
      token.text = take_word();
      token.key = normalise(token.text);
      return check_length(token, token.text);
    }
    if (c == ':' || c == '"') {
      advance();
      token.kind = c == ':' ? K::variable : K::quoted;
      const std::size_t start = at_;
      if (c == ':') {
        token.text = take_word();
      } else {
        while (at_ < text_.size() && !ends_quoted(static_cast<unsigned char>(text_[at_]))) {
          if (cp437::decode_utf8(text_, at_).length == 0) return bad_byte(token);
          advance();
        }
        token.text = text_.substr(start, at_ - start);
      }
      if (token.text.empty()) {
        fail(Problem::bad_character, token.where, std::string(1, static_cast<char>(c)));
        return false;
      }
      token.key = normalise(token.text);
      return check_length(token, token.text);
    }
    advance();
    switch (c) {
      case '[': token.kind = K::open_list; return true;
      case ']': token.kind = K::close_list; return true;
      case '(': token.kind = K::open_paren; return true;
      case ')': token.kind = K::close_paren; return true;
      case '+': case '*': case '/': case '=':
        token.kind = K::op;
        token.op = static_cast<char>(c);
        return true;
      case '-':
        token.kind = K::op;
        token.op = '-';
        token.tight_minus = space_before && next != 0 && !is_space(next);
        return true;
      case '<': case '>':
        token.kind = K::op;
        token.op = static_cast<char>(c);
        if (next == '=') {
          token.op = c == '<' ? 'l' : 'g';
          advance();
        } else if (c == '<' && next == '>') {
          token.op = 'n';
          advance();
        }
        return true;
      default:
        break;
    }
    fail(Problem::bad_character, token.where, c < 0x20 ? "\\x" + std::to_string(c) : std::string(1, static_cast<char>(c)));
    return false;
  }

  bool bad_byte(Token& token) {
    fail(Problem::bad_character, token.where, "(UTF-8)");
    ++at_;
    ++column_;
    return false;
  }

  bool read_number(Token& token) {
    token.kind = Token::Kind::number;
    const std::size_t start = at_;
    const auto digits = [&] {
      while (at_ < text_.size() && is_digit(static_cast<unsigned char>(text_[at_]))) advance();
    };
    digits();
    if (at_ < text_.size() && text_[at_] == '.') {
      advance();
      digits();
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      const std::size_t mark = at_;
      const int column = column_;
      advance();
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) advance();
      if (at_ < text_.size() && is_digit(static_cast<unsigned char>(text_[at_]))) {
        digits();
      } else {
        at_ = mark;  // "3e" is a number followed by a word: caught below
        column_ = column;
      }
    }
    // Letters right after the digits make no number ("3D").
    const bool glued = at_ < text_.size() && is_word_char(static_cast<unsigned char>(text_[at_]));
    if (glued) take_word();
    token.text = text_.substr(start, at_ - start);
    // The text holds digits, a point and an exponent only, so strtod reads it as written.
    const std::string digits_text(token.text);
    char* end = nullptr;
    token.number = std::strtod(digits_text.c_str(), &end);
    if (glued || end != digits_text.c_str() + digits_text.size() || !std::isfinite(token.number)) {
      fail(Problem::bad_number, token.where, std::string(token.text.substr(0, MAX_WORD_BYTES)));
      return false;
    }
    return true;
  }

  std::string_view text_;
  std::vector<Error>& errors_;
  std::size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace

std::vector<Token> lex(std::string_view text, std::vector<Error>& errors) { return Lexer(text, errors).run(); }

std::string number_text(double value) {
  char buffer[40];
  // Whole numbers that a double holds exactly are written out in full.
  if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0) {
    std::snprintf(buffer, sizeof buffer, "%.0f", value == 0 ? 0.0 : value);
    return buffer;
  }
  // Otherwise the fewest significant digits that read back as the same number.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

}  // namespace logo
