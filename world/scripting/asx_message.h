// One compiler or builder message collected by the scripting layer.
#pragma once

#include <ostream>
#include <string>

// A message reported by the script engine while building a module.
struct ASXMessage {
  std::string type; // "ERR", "WARN" or "INFO"
  std::string section;
  int row = 0;
  int col = 0;
  std::string message;
};

// The one-line text form: section(row,col) : type : message, ended by a line feed.
std::ostream& operator<<(std::ostream& out, const ASXMessage& message);
