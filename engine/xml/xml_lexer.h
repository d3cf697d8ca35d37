// The lexer of the engine's XML subset: element tags with quoted attribute values, nested elements
// and empty-element tags; no text content, comments, declarations, references or encodings.
#pragma once

#include "engine/xml/xml_token.h"

#include <deque>
#include <fstream>
#include <memory>
#include <string>

namespace korv {

// Turns one file into tokens; characters outside the subset are skipped between tokens.
class XMLLexer {
public:
  // Opens the file; throws "Could not open " + fileName + " for reading".
  explicit XMLLexer(const std::string& fileName);

  // The next token, or an empty pointer at the end of the input and on every call after it.
  // An unterminated quoted value throws "Error: Expected " + '"', a "/" without ">" after it
  // "Error: Expected >".
  std::shared_ptr<XMLToken> next_token();

  // The next character, pushed-back characters first; sets the end-of-input flag when the file
  // has no more (or cannot be read further).
  int next_char();

private:
  std::ifstream m_stream;
  bool m_atEnd = false;
  std::deque<char> m_pushedBack;
  int m_state = 0;
};

} // namespace korv
