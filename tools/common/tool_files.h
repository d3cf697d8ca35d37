// Opening the tools' input and output files, with the messages every tool reports (the output
// files are the engine's, which the nav file writer shares).
#pragma once

#include "engine/io/output_file.h"

#include <fstream>
#include <string>

namespace korv {

// Opens a text file for reading; throws "Could not open " + name + " for reading".
std::ifstream open_input_file(const std::string& name);

} // namespace korv
