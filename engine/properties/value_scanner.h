// The scanner of property value text: numbers, quoted strings, the vector brackets "( " and " )"
// and the single punctuation characters. It holds its own position, so scans do not interfere.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace korv {

// The kinds of token of property value text.
enum class ValueTokenKind {
  END,         // the end of the text
  NUMBER,      // -?[0-9]+(\.[0-9]+)?
  STRING,      // "..." with no escapes
  VECLBRACKET, // "(" followed by one blank
  VECRBRACKET, // one blank followed by ")"
  COMMA,       // ,
  LBRACKET,    // [
  RBRACKET,    // ]
  LANGLE,      // <
  RANGLE,      // >
  LPAREN,      // (
  RPAREN,      // )
  SEMICOLON,   // ;
  UNDEFINED,   // a "." that starts no number: no rule accepts it
  INVALID,     // any other byte; the text holds that byte
};

// One token and the bytes it covers (the string's bytes without the quotes).
struct ValueToken {
  ValueTokenKind kind;
  std::string_view text;
};

// The name of a token kind as syntax error messages give it.
const char* value_token_name(ValueTokenKind kind);

// Splits a text into tokens, longest match first; blanks and tabs between tokens are skipped and
// line feeds are skipped after being echoed to the given stream.
class ValueScanner {
public:
  ValueScanner(std::string_view text, std::ostream& echo) : m_text(text), m_echo(echo) {}

  ValueToken next();

private:
  std::string_view m_text;
  std::size_t m_pos = 0;
  std::ostream& m_echo;
};

} // namespace korv
