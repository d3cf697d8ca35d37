// The recursive-descent parser that builds an element tree from the lexer's tokens.
#pragma once

#include "engine/xml/xml_element.h"
#include "engine/xml/xml_lexer.h"

#include <deque>
#include <memory>
#include <vector>

namespace korv {

// Parses one file: XMLParser(lexer).parse() returns a root named "<root>" whose children are the
// top-level elements; callers find their document element as a unique child of it.
class XMLParser {
public:
  explicit XMLParser(const std::shared_ptr<XMLLexer>& lexer) : m_lexer(lexer) {}

  // The whole input; reading stops at the first top-level token that is not "<". Throws
  // "Token unexpectedly missing", "Unexpected token type", "Mismatched element tags: expected " +
  // open + " not " + close, or the lexer's messages.
  std::shared_ptr<XMLElement> parse();

private:
  std::shared_ptr<XMLElement> parse_element(int depth);
  std::vector<std::shared_ptr<XMLElement>> parse_elements(int depth);
  std::shared_ptr<XMLToken> next_token();
  void push_back_token(const std::shared_ptr<XMLToken>& token);
  std::shared_ptr<XMLToken> read_checked_token(int type);
  static void check_token_type(const std::shared_ptr<XMLToken>& token, int type);

  std::shared_ptr<XMLLexer> m_lexer;
  std::deque<std::shared_ptr<XMLToken>> m_pushedBack;
};

} // namespace korv
