// Trees read from the body of their section text, for the tree tests.
#pragma once

#include "engine/trees/bsp_tree.h"
#include "engine/trees/onion_tree.h"

#include <memory>
#include <sstream>
#include <string>

namespace korv::test {

// The BSP tree of "BSPTree", "{", the body and "}".
inline std::shared_ptr<BSPTree> read_bsp_tree(const std::string& body) {
  std::istringstream in("BSPTree\n{\n" + body + "}\n");
  return load_bsp_tree_section(in);
}

// The onion tree of "OnionTree", "{", the body and "}".
inline std::shared_ptr<OnionTree> read_onion_tree(const std::string& body) {
  std::istringstream in("OnionTree\n{\n" + body + "}\n");
  return load_onion_tree_section(in);
}

// An onion tree body of two maps: map 0 is solid for x < 0 and x >= 2 and empty between, map 1
// is empty everywhere.
inline const std::string kTwoWalls = "2\n5\n"
                                     "0 ( 10 ) 4 0 [ ]\n"
                                     "1 ( 00 ) 3 0 [ ]\n"
                                     "2 ( 10 ) 3 0 [ ]\n"
                                     "3 B 1 2 4 ( 1 0 0 0 )\n"
                                     "4 B 0 3 -1 ( 1 0 0 2 )\n";

} // namespace korv::test
