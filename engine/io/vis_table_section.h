// The VisTable section: the size n and n rows of n characters "0" or "1".
#pragma once

#include "engine/io/vis_table.h"

#include <istream>
#include <memory>

namespace korv {

// Reads the section. Throws "The vis table size was not an integer", "The vis table size was
// negative", "Bad vis table row " + i (a row not exactly n characters long) or "Bad vis table value
// in row " + i, rows counted from 0, besides the line readers' messages.
std::shared_ptr<VisTable<LeafVisState>> load_vis_table_section(std::istream& is);

} // namespace korv
