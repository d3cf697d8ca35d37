/*
 * The scanner returns one token per call from its current position and advances past that token.
 * It skips blanks and tabs, and skips line feeds after echoing them. Token text views point into
 * the scanned text, so that text must outlive the tokens. The order of tests matters: a blank
 * before ")" is checked before blanks are skipped, and a "-" followed by a digit is checked before
 * punctuation. value_token_name gives the names used in parse error messages.
 */
#include "engine/properties/value_scanner.h"

namespace korv {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// UNDEFINED and INVALID both print as "$undefined". The final return covers values outside the
// enumerators.
const char* value_token_name(ValueTokenKind kind) {
  switch (kind) {
  case ValueTokenKind::END:
    return "$end";
  case ValueTokenKind::NUMBER:
    return "NUMBER";
  case ValueTokenKind::STRING:
    return "STRING";
  case ValueTokenKind::VECLBRACKET:
    return "VECLBRACKET";
  case ValueTokenKind::VECRBRACKET:
    return "VECRBRACKET";
  case ValueTokenKind::COMMA:
    return "','";
  case ValueTokenKind::LBRACKET:
    return "'['";
  case ValueTokenKind::RBRACKET:
    return "']'";
  case ValueTokenKind::LANGLE:
    return "'<'";
  case ValueTokenKind::RANGLE:
    return "'>'";
  case ValueTokenKind::LPAREN:
    return "'('";
  case ValueTokenKind::RPAREN:
    return "')'";
  case ValueTokenKind::SEMICOLON:
    return "';'";
  case ValueTokenKind::UNDEFINED:
    return "$undefined";
  case ValueTokenKind::INVALID:
    return "$undefined";
  }
  return "$undefined";
}

// The loop repeats only after skipping whitespace. Every other path returns a token.
ValueToken ValueScanner::next() {
  const std::size_t size = m_text.size();
  for (;;) {
    // Once the text is used up, each further call returns END again.
    if (m_pos >= size) return {ValueTokenKind::END, {}};
    const std::size_t start = m_pos;
    const char c = m_text[start];
    const auto single = [&](ValueTokenKind kind) {
      m_pos = start + 1;
      return ValueToken{kind, m_text.substr(start, 1)};
    };

    // A blank directly before ")" is the vector close, not a separator.
    if (c == ' ' && start + 1 < size && m_text[start + 1] == ')') {
      m_pos = start + 2;
      return {ValueTokenKind::VECRBRACKET, m_text.substr(start, 2)};
    }
    // Only a single blank joins a following ")": a tab or a second blank before it is skipped, so
    // "\t)" gives RPAREN.
    if (c == ' ' || c == '\t') {
      ++m_pos;
      continue;
    }
    if (c == '\n') {
      m_echo << '\n';
      ++m_pos;
      continue;
    }

    // "-12.5x" gives the token "-12.5". "3." gives NUMBER "3" and then "." as UNDEFINED. A lone
    // "-" with no digit after it falls through to INVALID.
    if (is_digit(c) || (c == '-' && start + 1 < size && is_digit(m_text[start + 1]))) {
      std::size_t end = start + 1;
      while (end < size && is_digit(m_text[end]))
        ++end;
      // The point belongs to the number only when a digit follows it.
      if (end + 1 < size && m_text[end] == '.' && is_digit(m_text[end + 1])) {
        end += 2;
        while (end < size && is_digit(m_text[end]))
          ++end;
      }
      m_pos = end;
      return {ValueTokenKind::NUMBER, m_text.substr(start, end - start)};
    }

    switch (c) {
    case '"': {
      // The string ends at the next quote, so it cannot contain one. Line feeds inside a string
      // are kept and not echoed.
      const std::size_t close = m_text.find('"', start + 1);
      // An unterminated string leaves its opening quote as an invalid character.
      if (close == std::string_view::npos) return single(ValueTokenKind::INVALID);
      m_pos = close + 1;
      return {ValueTokenKind::STRING, m_text.substr(start + 1, close - start - 1)};
    }
    case '(':
      // "( " opens a vector while "(1" opens a pair, so the blank directly after "(" decides the
      // kind.
      if (start + 1 < size && m_text[start + 1] == ' ') {
        m_pos = start + 2;
        return {ValueTokenKind::VECLBRACKET, m_text.substr(start, 2)};
      }
      return single(ValueTokenKind::LPAREN);
    case ')':
      return single(ValueTokenKind::RPAREN);
    case ',':
      return single(ValueTokenKind::COMMA);
    case '[':
      return single(ValueTokenKind::LBRACKET);
    case ']':
      return single(ValueTokenKind::RBRACKET);
    case '<':
      return single(ValueTokenKind::LANGLE);
    case '>':
      return single(ValueTokenKind::RANGLE);
    case ';':
      return single(ValueTokenKind::SEMICOLON);
    case '.':
      return single(ValueTokenKind::UNDEFINED);
    default:
      return single(ValueTokenKind::INVALID);
    }
  }
}

} // namespace korv
