// Opening the tools' input and output files, with the messages every tool reports.
#pragma once

#include <fstream>
#include <string>

namespace korv {

// Opens a text file for reading; throws "Could not open " + name + " for reading".
std::ifstream open_input_file(const std::string& name);

// Creates (truncates) a text file for writing; throws "Could not open " + name + " for writing".
std::ofstream open_output_file(const std::string& name);

// Flushes a file a writer has finished; a failed write (a full disk) throws "Could not write " +
// name instead of passing for success.
void finish_output_file(std::ofstream& out, const std::string& name);

} // namespace korv
