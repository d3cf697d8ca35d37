// The files a program writes: created with the message every writer reports when that fails, and
// checked once written, so that a failed write (a full disk) never passes for a written file.
#pragma once

#include <fstream>
#include <ios>
#include <string>

namespace korv {

// Creates (truncates) a file for writing, in text mode or with the extra mode given (such as
// std::ios::binary); throws "Could not open " + name + " for writing".
std::ofstream open_output_file(const std::string& name, std::ios::openmode extraMode = std::ios::openmode());

// Flushes a file its writer has finished; a failed write throws "Could not write " + name.
void finish_output_file(std::ofstream& out, const std::string& name);

} // namespace korv
