/*
 * Reads the file one character at a time through a state machine in next_token, which returns as
 * soon as a token is complete. A character read one past an identifier, or after a "<", goes to
 * the push-back queue and is read first on the next call. The state and that queue are all that
 * carry over between calls.
 */
#include "engine/xml/xml_lexer.h"

#include "engine/util/exception.h"

namespace korv {

namespace {

bool is_ascii_letter_or_digit(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::shared_ptr<XMLToken> make_token(int type, const std::string& text = {}) {
  return std::make_shared<XMLToken>(XMLToken{type, text});
}

} // namespace

XMLLexer::XMLLexer(const std::string& fileName) : m_stream(fileName) {
  if (!m_stream) throw Exception("Could not open " + fileName + " for reading");
}

int XMLLexer::next_char() {
  if (!m_pushedBack.empty()) {
    const char c = m_pushedBack.front();
    m_pushedBack.pop_front();
    m_atEnd = false;
    // Converted through unsigned char to match the non-negative values the stream's get returns
    // for the same bytes.
    return static_cast<unsigned char>(c);
  }
  const int c = m_stream.get();
  // A read error ends the input as the end of the file does, so no state can wait for ever.
  if (!m_stream) m_atEnd = true;
  return c;
}

// The states: 0 start, 1 error, 2 end, 3 "=", 4 after "/", 5 in double quotes, 6 in single quotes,
// 7 identifier, 8 after "<", 9 "</", 10 ">", 11 "/>", 12 closing quote.
std::shared_ptr<XMLToken> XMLLexer::next_token() {
  if (m_state == 2) return nullptr;
  // Each call starts over at state 0, and only state 2 persists, so an end reached inside an
  // identifier or after "<" still yields that token first.
  m_state = 0;
  std::string text;
  for (;;) {
    switch (m_state) {
    case 0: {
      const int c = next_char();
      if (m_atEnd) {
        m_state = 2;
      } else if (c == '"') {
        m_state = 5;
      } else if (c == '\'') {
        m_state = 6;
      } else if (c == '/') {
        m_state = 4;
      } else if (c == '<') {
        m_state = 8;
      } else if (c == '=') {
        m_state = 3;
      } else if (c == '>') {
        m_state = 10;
      } else if (is_ascii_letter_or_digit(c) || c == '.') {
        text += static_cast<char>(c);
        m_state = 7;
      }
      break;
    }
    case 1:
      throw Exception("Error: Expected " + text);
    case 2:
      return nullptr;
    case 3:
      return make_token(XMLToken::EQUALS);
    case 4: {
      const int c = next_char();
      if (!m_atEnd && c == '>') {
        m_state = 11;
      } else {
        text.assign(1, '>');
        m_state = 1;
      }
      break;
    }
    case 5:
    case 6: {
      const int c = next_char();
      const char quote = m_state == 5 ? '"' : '\'';
      if (m_atEnd) {
        // Both quote kinds report '"' as the missing character.
        text.assign(1, '"');
        m_state = 1;
      } else if (c == quote) {
        m_state = 12;
      } else {
        text += static_cast<char>(c);
      }
      break;
    }
    case 7: {
      const int c = next_char();
      if (m_atEnd) {
        m_state = 2;
        return make_token(XMLToken::IDENTIFIER, text);
      }
      if (is_ascii_letter_or_digit(c) || c == '.' || c == '_') {
        text += static_cast<char>(c);
      } else {
        // In name="x" the '=' ends the identifier "name" and is pushed back, so the next call
        // reads it as EQUALS.
        m_pushedBack.push_back(static_cast<char>(c));
        return make_token(XMLToken::IDENTIFIER, text);
      }
      break;
    }
    case 8: {
      const int c = next_char();
      if (m_atEnd) {
        m_state = 2;
        return make_token(XMLToken::LEFT_ANGLE);
      }
      if (c == '/') {
        m_state = 9;
      } else {
        m_pushedBack.push_back(static_cast<char>(c));
        return make_token(XMLToken::LEFT_ANGLE);
      }
      break;
    }
    case 9:
      return make_token(XMLToken::LEFT_ANGLE_SLASH);
    case 10:
      return make_token(XMLToken::RIGHT_ANGLE);
    case 11:
      return make_token(XMLToken::SLASH_RIGHT_ANGLE);
    case 12:
      return make_token(XMLToken::VALUE, text);
    }
  }
}

} // namespace korv
