// bspportals: writes the portals between the empty leaves of a BSP tree file.
#include "tools/common/portals/portal_files.h"

int main(int argc, char* argv[]) {
  return korv::run_portal_tool(argc, argv, korv::PortalTreeKind::BSP,
                               "Usage: bspportals {-r|-c} <input filename> <output filename>");
}
