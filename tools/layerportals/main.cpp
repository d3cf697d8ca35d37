// layerportals: writes the portals between the leaves of an onion tree file, with the maps each is
// open in.
#include "tools/common/portals/portal_files.h"

int main(int argc, char* argv[]) {
  return korv::run_portal_tool(argc, argv, korv::PortalTreeKind::ONION,
                               "Usage: layerportals {-r|-c} <input filename> <output filename>");
}
