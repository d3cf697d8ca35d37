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

} // namespace korv::test
