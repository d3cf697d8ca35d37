// The engine's error types: every failure the engine, the world, the game and the tools report is
// an Exception (or one of its two subclasses) carrying a complete English message.
#pragma once

#include <string>

namespace korv {

// Root of the engine's errors; the message is complete in itself and reported as it stands.
class Exception {
public:
  explicit Exception(const std::string& message) : m_message(message) {}
  virtual ~Exception() = default;

  // The message, as given.
  virtual const std::string& cause() const { return m_message; }

private:
  std::string m_message;
};

// A rejected argument: "Invalid Parameter: " + text.
class InvalidParameterException : public Exception {
public:
  explicit InvalidParameterException(const std::string& text) : Exception("Invalid Parameter: " + text) {}
};

// A missing file: "File Not Found: " + file + ". " + text.
class FileNotFoundException : public Exception {
public:
  FileNotFoundException(const std::string& file, const std::string& text)
      : Exception("File Not Found: " + file + ". " + text) {}
};

} // namespace korv
