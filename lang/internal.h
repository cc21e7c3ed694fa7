// internal.h - what the language's own files share beyond logo.h: the
// primitives by name in the table's order, and the tokens of the lexer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lang/logo.h"

namespace logo {

// The primitives in the order of the table in words.cpp.
enum Prim : int {
  // turtle commands
  P_FORWARD, P_BACK, P_RIGHT, P_LEFT, P_PENUP, P_PENDOWN, P_HIDETURTLE, P_SHOWTURTLE, P_HOME,
  P_CLEARSCREEN, P_SETHEADING, P_SETPOS, P_SETPOSXYH, P_SETCOLOR, P_ARCRIGHT, P_ARCLEFT,
  P_CIRCLERIGHT, P_CIRCLELEFT, P_POLYRIGHT, P_POLYLEFT, P_ELLIPSE_UP_LEFT, P_ELLIPSE_UP_RIGHT,
  P_ELLIPSE_DOWN_LEFT, P_ELLIPSE_DOWN_RIGHT, P_ELLIPSE_RIGHT, P_ELLIPSE_LEFT, P_FILL, P_PAINT,
  P_SLOWNESS, P_WAIT, P_WINDOW, P_WINDTURTLE, P_CONSTRUCTION, P_TURTLEINFO,
  // other commands
  P_PRINT,
  // queries and functions
  P_XCOR, P_YCOR, P_HEADING, P_ROUND, P_SQRT, P_SIN, P_COS, P_ABS, P_REMAINDER, P_RANDOM,
  P_REPCOUNT, P_TRUE, P_FALSE,
  // control
  P_REPEAT, P_IF, P_IFELSE, P_WHILE, P_STOP, P_OUTPUT, P_MAKE, P_LOCAL,
  P_COUNT
};

// Words the parser reads itself; each key is normalised.
bool is_to(std::string_view key);   // POUR, TO
bool is_end(std::string_view key);  // FIN, END
bool is_and(std::string_view key);  // ET, AND
bool is_or(std::string_view key);   // OU, OR
bool is_not(std::string_view key);  // NON, NOT

struct Token {
  enum class Kind { word, number, variable, quoted, open_list, close_list, open_paren, close_paren, op, end };
  Kind kind = Kind::end;
  char op = 0;              // + - * / = < > l (<=) g (>=) n (<>)
  bool tight_minus = false;  // a "-" with a space before it and none after: a sign, not a subtraction
  double number = 0.0;
  std::string_view text;  // as written (without its ':' or '"'), in the parsed text
  std::string key;   // normalised, for words
  Position where;
};

// The tokens of a text, ending with an end token; lexical errors are added to errors.
std::vector<Token> lex(std::string_view text, std::vector<Error>& errors);

}  // namespace logo
