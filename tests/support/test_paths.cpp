/*
 * Gives tests the fixture and program folders as paths fixed when this file is compiled, a
 * temporary folder that lasts as long as its object, and whole-file reading and writing.
 */
#include "tests/support/test_paths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korv::test {

std::filesystem::path data_dir() { return KORV_TEST_DATA_DIR; }

std::filesystem::path data_file(const std::string& relative) { return data_dir() / relative; }

std::filesystem::path bin_dir() { return KORV_BIN_DIR; }

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korv-test-XXXXXX").string();
  // mkdtemp replaces the trailing X's in place, so once it succeeds pattern holds the name of the
  // folder it made.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("could not make a temporary folder");
  m_path = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("could not read " + path.string());
  std::ostringstream out;
  // Copying the buffer reads the whole file in one step, and binary mode keeps line endings as
  // they are.
  out << in.rdbuf();
  return out.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Checking after the write catches a file that could not be opened as well as a failed write.
  if (!out) throw std::runtime_error("could not write " + path.string());
}

} // namespace korv::test
