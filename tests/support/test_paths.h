// Where the tests find their fixtures and the built programs.
#pragma once

#include <filesystem>
#include <string>

namespace korv::test {

// The folder of test fixtures (tests/data in the source tree).
std::filesystem::path data_dir();

// A fixture file below the fixture folder.
std::filesystem::path data_file(const std::string& relative);

// The folder that holds the built programs and their resources.
std::filesystem::path bin_dir();

// A fresh, empty temporary folder, removed when the object goes.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
  std::filesystem::path m_path;
};

// The whole content of a file, as bytes.
std::string read_file(const std::filesystem::path& path);

// Writes the text to a file, as bytes.
void write_file(const std::filesystem::path& path, const std::string& text);

} // namespace korv::test
