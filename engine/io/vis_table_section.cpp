#include "engine/io/vis_table_section.h"

#include "engine/io/line_readers.h"
#include "engine/util/number_conversion.h"

#include <string>

namespace korv {

std::shared_ptr<VisTable<LeafVisState>> load_vis_table_section(std::istream& is) {
  read_checked_line(is, "VisTable");
  read_checked_line(is, "{");
  std::string line;
  read_line(is, line, "vis table size");
  const int size = to_number<int>(line, "The vis table size was not an integer");
  if (size < 0) throw Exception("The vis table size was negative");

  // The table grows row by row as the rows are read, so a huge size fails on the missing rows
  // instead of allocating for them first.
  std::vector<std::vector<LeafVisState>> rows;
  for (int i = 0; i < size; ++i) {
    const std::string index = std::to_string(i);
    read_line(is, line, "vis table row " + index);
    if (line.size() != static_cast<std::size_t>(size)) throw Exception("Bad vis table row " + index);
    std::vector<LeafVisState> row;
    row.reserve(line.size());
    for (const char c : line) {
      if (c == '0') {
        row.push_back(LEAF_NOT_VISIBLE);
      } else if (c == '1') {
        row.push_back(LEAF_VISIBLE);
      } else {
        throw Exception("Bad vis table value in row " + index);
      }
    }
    rows.push_back(std::move(row));
  }
  read_checked_line(is, "}");
  return std::make_shared<VisTable<LeafVisState>>(std::move(rows));
}

} // namespace korv
