#include "engine/properties/canonical_value.h"

#include "engine/properties/value_scanner.h"

#include <initializer_list>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

namespace korv {

namespace {

// "<n> ", the length prefix of a string or list in canonical text. Built by appending: GCC 12
// warns falsely (-Wrestrict) about the inlined operator+ on a literal and a temporary string.
std::string length_prefix(std::size_t length) {
  std::string prefix(1, '<');
  prefix += std::to_string(length);
  prefix += "> ";
  return prefix;
}

// A failed parse; the message is printed, never thrown out of canonicalise_value.
class ParserException {
public:
  explicit ParserException(const std::string& detail) : m_message("Parse Error: " + detail) {}
  const std::string& message() const { return m_message; }

private:
  std::string m_message;
};

// The parse fails with "memory exhausted" when its stack would reach this many entries. An entry
// stands for each token or finished part of a value still open, so only deep nesting gets there:
// the items of a list already read are folded into one entry.
constexpr int MAX_STACK_ENTRIES = 10000;

enum class FrameKind { START, ARRAY, MAP, PAREN, MAP_ENTRY, VECTOR };

// A value still open. Its canonical text is "<length> " followed by its parts joined by blanks;
// the length is known only at its end, so a slot for the prefix is kept among the output pieces.
struct Frame {
  FrameKind kind;
  int entries = 0;             // parser stack entries the frame holds
  std::size_t prefixPiece = 0; // where the length prefix goes
  std::size_t payloadSize = 0; // bytes of the parts and their separating blanks so far
  int parts = 0;
  bool afterSeparator = false; // a list has read a "," or ";" and wants an item or its close
};

bool starts_value(ValueTokenKind kind) {
  switch (kind) {
  case ValueTokenKind::NUMBER:
  case ValueTokenKind::STRING:
  case ValueTokenKind::LBRACKET:
  case ValueTokenKind::LANGLE:
  case ValueTokenKind::LPAREN:
  case ValueTokenKind::VECLBRACKET:
    return true;
  default:
    return false;
  }
}

// A hand-written parser that accepts exactly the value grammar and reports its errors as a
// table-driven LALR(1) parser of that grammar does, including the tokens it lists as expected.
// The canonical text is kept as a list of pieces joined once at the end, so deep nesting costs no
// repeated copying.
class ValueParser {
public:
  ValueParser(std::string_view text, std::string& output) : m_scanner(text, std::cout), m_output(output) {}

  void parse();

private:
  const ValueToken& peek();
  void consume() { m_hasLookahead = false; }
  [[noreturn]] void syntax_error(std::initializer_list<const char*> expected);

  // Records entries pushed for the top frame and refuses a stack that grows too deep.
  void grow(int entries);
  void set_entries(int entries);

  void open_frame(FrameKind kind);
  // A blank between two parts of the top frame.
  void separate();
  // Reads what starts a value where one is required; a list on top may close instead. Gives the
  // size of the finished value's canonical text, or nothing when a composite was opened.
  std::optional<std::size_t> start_value();
  // Counts a finished value into the frame on top and reads what follows it. Gives the size of the
  // frame's own text when that closes it, or nothing when the frame wants another value.
  std::optional<std::size_t> finish_value(std::size_t size);
  // Pops the finished top frame, filling in its prefix, and gives the size of its text.
  std::size_t close_frame();
  std::size_t close_list();

  ValueScanner m_scanner;
  std::string& m_output;
  ValueToken m_lookahead{ValueTokenKind::END, {}};
  bool m_hasLookahead = false;
  std::vector<Frame> m_frames;
  std::vector<std::string> m_pieces;
  int m_depth = 1; // the parser's initial state
  bool m_done = false;
};

const ValueToken& ValueParser::peek() {
  if (!m_hasLookahead) {
    m_lookahead = m_scanner.next();
    m_hasLookahead = true;
    if (m_lookahead.kind == ValueTokenKind::INVALID) {
      throw ParserException("invalid character: " + std::string(m_lookahead.text));
    }
  }
  return m_lookahead;
}

void ValueParser::syntax_error(std::initializer_list<const char*> expected) {
  std::string detail = std::string("syntax error, unexpected ") + value_token_name(m_lookahead.kind);
  const char* separator = ", expecting ";
  for (const char* name : expected) {
    detail += separator;
    detail += name;
    separator = " or ";
  }
  throw ParserException(detail);
}

void ValueParser::grow(int entries) {
  m_frames.back().entries += entries;
  m_depth += entries;
  if (m_depth >= MAX_STACK_ENTRIES) throw ParserException("memory exhausted");
}

void ValueParser::set_entries(int entries) {
  m_depth += entries - m_frames.back().entries;
  m_frames.back().entries = entries;
}

void ValueParser::open_frame(FrameKind kind) {
  m_frames.push_back(Frame{kind});
  m_frames.back().prefixPiece = m_pieces.size();
  m_pieces.emplace_back();
  grow(1);
}

void ValueParser::separate() {
  m_pieces.emplace_back(" ");
  m_frames.back().payloadSize += 1;
}

void ValueParser::parse() {
  m_frames.push_back(Frame{FrameKind::START});
  while (!m_done) {
    std::optional<std::size_t> size = start_value();
    while (size)
      size = finish_value(*size);
  }
}

std::optional<std::size_t> ValueParser::start_value() {
  const ValueToken& token = peek();
  const FrameKind topKind = m_frames.back().kind;
  if (topKind == FrameKind::ARRAY) {
    if (token.kind == ValueTokenKind::RBRACKET) return close_list();
    if (!starts_value(token.kind)) syntax_error({"']'"});
  } else if (topKind == FrameKind::MAP) {
    if (token.kind == ValueTokenKind::RANGLE) return close_list();
    if (token.kind != ValueTokenKind::LPAREN) syntax_error({"'>'"});
    consume();
    open_frame(FrameKind::MAP_ENTRY);
    return std::nullopt;
  }

  switch (token.kind) {
  case ValueTokenKind::NUMBER:
    consume();
    m_pieces.emplace_back(token.text);
    return token.text.size();
  case ValueTokenKind::STRING: {
    consume();
    std::string prefix = length_prefix(token.text.size());
    const std::size_t size = prefix.size() + token.text.size();
    m_pieces.push_back(std::move(prefix));
    m_pieces.emplace_back(token.text);
    return size;
  }
  case ValueTokenKind::LBRACKET:
    open_frame(FrameKind::ARRAY);
    break;
  case ValueTokenKind::LANGLE:
    open_frame(FrameKind::MAP);
    break;
  case ValueTokenKind::LPAREN:
    open_frame(FrameKind::PAREN);
    break;
  case ValueTokenKind::VECLBRACKET:
    open_frame(FrameKind::VECTOR);
    break;
  default:
    syntax_error({});
  }
  consume();
  return std::nullopt;
}

std::size_t ValueParser::close_list() {
  consume();
  // The empty rest of a list is pushed before the items fold into one list that the closing
  // bracket follows.
  const Frame& list = m_frames.back();
  if (list.parts == 0 || list.afterSeparator) grow(1);
  set_entries(2);
  grow(1);
  return close_frame();
}

std::size_t ValueParser::close_frame() {
  const Frame& frame = m_frames.back();
  std::string& prefix = m_pieces[frame.prefixPiece];
  prefix = length_prefix(frame.payloadSize);
  const std::size_t size = prefix.size() + frame.payloadSize;
  m_depth -= frame.entries;
  m_frames.pop_back();
  return size;
}

std::optional<std::size_t> ValueParser::finish_value(std::size_t size) {
  // The finished value (a token or a closed composite) stands as one entry of the frame around it.
  grow(1);
  Frame& top = m_frames.back();
  top.payloadSize += size;
  const int count = ++top.parts;
  switch (top.kind) {
  case FrameKind::START: {
    // The top-level value is output as soon as it is complete, before what follows is read.
    for (const std::string& piece : m_pieces)
      m_output += piece;
    if (peek().kind != ValueTokenKind::END) syntax_error({"$end"});
    m_done = true;
    return std::nullopt;
  }
  case FrameKind::ARRAY:
  case FrameKind::MAP: {
    const bool array = top.kind == FrameKind::ARRAY;
    set_entries(2);
    const ValueToken& token = peek();
    if (token.kind == (array ? ValueTokenKind::COMMA : ValueTokenKind::SEMICOLON)) {
      consume();
      grow(1);
      separate();
      m_frames.back().afterSeparator = true;
      return std::nullopt;
    }
    m_frames.back().afterSeparator = false;
    if (token.kind == (array ? ValueTokenKind::RBRACKET : ValueTokenKind::RANGLE)) return close_list();
    syntax_error({array ? "']'" : "'>'"});
  }
  case FrameKind::PAREN: {
    const ValueToken& token = peek();
    if (count < 3 && token.kind == ValueTokenKind::COMMA) {
      consume();
      grow(1);
      separate();
      return std::nullopt;
    }
    if (count >= 2 && token.kind == ValueTokenKind::RPAREN) {
      consume();
      grow(1);
      return close_frame();
    }
    if (count == 1) syntax_error({"','"});
    if (count == 2) syntax_error({"','", "')'"});
    syntax_error({"')'"});
  }
  case FrameKind::MAP_ENTRY: {
    const ValueToken& token = peek();
    if (count == 1) {
      if (token.kind != ValueTokenKind::COMMA) syntax_error({"','"});
      consume();
      grow(1);
      separate();
      return std::nullopt;
    }
    if (token.kind != ValueTokenKind::RPAREN) syntax_error({"')'"});
    consume();
    grow(1);
    return close_frame();
  }
  case FrameKind::VECTOR: {
    if (count < 3) {
      separate();
      return std::nullopt;
    }
    if (peek().kind != ValueTokenKind::VECRBRACKET) syntax_error({"VECRBRACKET"});
    consume();
    grow(1);
    return close_frame();
  }
  }
  return std::nullopt;
}

} // namespace

std::string canonicalise_value(const std::string& text) {
  std::string output;
  // The text ends at its first NUL byte.
  const std::string_view value(text.c_str());
  try {
    ValueParser(value, output).parse();
  } catch (const ParserException& e) {
    std::cout << e.message() << std::endl;
  }
  return output;
}

} // namespace korv
