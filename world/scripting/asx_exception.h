// The scripting layer's error: a failed call on the script engine, carried as one message.
#pragma once

#include <string>

// Thrown by value for every failure of the script engine the layer reports; deliberately not a
// korv::Exception, so handlers of engine errors let it pass.
class ASXException {
public:
  explicit ASXException(const std::string& message) : m_message(message) {}

  const std::string& message() const { return m_message; }

private:
  std::string m_message;
};
