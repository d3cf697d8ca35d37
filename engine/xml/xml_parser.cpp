/*
 * Builds the element tree by recursive descent. parse collects the top-level elements under a
 * made-up root. parse_element reads one tag with its attributes and, for a non-empty tag, recurses
 * through parse_elements for the children before matching the closing tag. A one-token lookahead
 * runs through the push-back queue: parse_element returns nothing and pushes back any token other
 * than "<". For a list of children, that token is the parent's "</".
 */
#include "engine/xml/xml_parser.h"

#include "engine/util/exception.h"

namespace korv {

namespace {

// Far beyond any data file, and shallow enough that hostile nesting cannot exhaust the stack.
constexpr int MAX_ELEMENT_DEPTH = 1000;

} // namespace

std::shared_ptr<XMLElement> XMLParser::parse() {
  // The name "<root>" cannot clash with a parsed element, because the lexer never puts "<" inside
  // an identifier.
  auto root = std::make_shared<XMLElement>("<root>");
  for (const std::shared_ptr<XMLElement>& element : parse_elements(0))
    root->add_child(element);
  return root;
}

std::shared_ptr<XMLElement> XMLParser::parse_element(int depth) {
  std::shared_ptr<XMLToken> token = next_token();
  if (!token) return nullptr;
  if (token->type != XMLToken::LEFT_ANGLE) {
    push_back_token(token);
    return nullptr;
  }
  // Checked only once a "<" is seen; depth grows by one per level, so an element nested inside
  // 1000 others throws.
  if (depth >= MAX_ELEMENT_DEPTH) throw Exception("The elements are nested too deeply");

  auto element = std::make_shared<XMLElement>(read_checked_token(XMLToken::IDENTIFIER)->text);
  token = next_token();
  // Each attribute is IDENTIFIER "=" VALUE, and the loop ends on the first other token: for <a
  // x="1"/> it sets x to 1 and stops at "/>".
  while (token && token->type == XMLToken::IDENTIFIER) {
    read_checked_token(XMLToken::EQUALS);
    element->set_attribute(token->text, read_checked_token(XMLToken::VALUE)->text);
    token = next_token();
  }
  if (!token) throw Exception("Token unexpectedly missing");

  if (token->type == XMLToken::SLASH_RIGHT_ANGLE) return element;
  if (token->type != XMLToken::RIGHT_ANGLE) throw Exception("Unexpected token type");

  for (const std::shared_ptr<XMLElement>& child : parse_elements(depth + 1))
    element->add_child(child);
  read_checked_token(XMLToken::LEFT_ANGLE_SLASH);
  const std::string closingName = read_checked_token(XMLToken::IDENTIFIER)->text;
  if (closingName != element->name()) {
    throw Exception("Mismatched element tags: expected " + element->name() + " not " + closingName);
  }
  read_checked_token(XMLToken::RIGHT_ANGLE);
  return element;
}

std::vector<std::shared_ptr<XMLElement>> XMLParser::parse_elements(int depth) {
  std::vector<std::shared_ptr<XMLElement>> elements;
  while (std::shared_ptr<XMLElement> element = parse_element(depth))
    elements.push_back(element);
  return elements;
}

std::shared_ptr<XMLToken> XMLParser::next_token() {
  if (m_pushedBack.empty()) return m_lexer->next_token();
  std::shared_ptr<XMLToken> token = m_pushedBack.front();
  m_pushedBack.pop_front();
  return token;
}

void XMLParser::push_back_token(const std::shared_ptr<XMLToken>& token) { m_pushedBack.push_back(token); }

std::shared_ptr<XMLToken> XMLParser::read_checked_token(int type) {
  std::shared_ptr<XMLToken> token = next_token();
  check_token_type(token, type);
  return token;
}

void XMLParser::check_token_type(const std::shared_ptr<XMLToken>& token, int type) {
  if (!token) throw Exception("Token unexpectedly missing");
  if (token->type != type) throw Exception("Unexpected token type");
}

} // namespace korv
