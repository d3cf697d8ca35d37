/*
 * Opens output files truncated and checks them after writing, so open and write failures both
 * become exceptions that name the file.
 */
#include "engine/io/output_file.h"

#include "engine/util/exception.h"

namespace korv {

std::ofstream open_output_file(const std::string& name, std::ios::openmode extraMode) {
  std::ofstream out(name, std::ios::out | std::ios::trunc | extraMode);
  if (!out) throw Exception("Could not open " + name + " for writing");
  return out;
}

void finish_output_file(std::ofstream& out, const std::string& name) {
  out.flush();
  // This also catches failures from earlier writes, because the stream's error bits stay set until
  // cleared.
  if (!out) throw Exception("Could not write " + name);
}

} // namespace korv
