// The tokens the XML lexer hands to the parser.
#pragma once

#include <string>

namespace korv {

// One token: its type and, for identifiers and quoted values, its text.
struct XMLToken {
  enum Type : int {
    EQUALS = 0,            // "="
    IDENTIFIER = 1,        // a name; text is the name
    LEFT_ANGLE = 2,        // "<"
    LEFT_ANGLE_SLASH = 3,  // "</"
    RIGHT_ANGLE = 4,       // ">"
    SLASH_RIGHT_ANGLE = 5, // "/>"
    VALUE = 6,             // a quoted value; text is what lies between the quotes
  };

  int type;
  std::string text;
};

} // namespace korv
