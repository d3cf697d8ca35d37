/*
 * Drives the two portal tools. run_portal_tool checks the command line, picks the polygon type
 * from its switch, and runs the BSP or onion template. That template reads the tree file and
 * writes through save_portals or save_onion_portals.
 */
#include "tools/common/portals/portal_files.h"

#include "tools/common/tool_files.h"
#include "tools/common/tool_frame.h"

#include <vector>

namespace korv {

void save_portals(const std::string& name, int emptyLeafCount,
                  const std::vector<std::shared_ptr<PortalPolygon>>& portals) {
  std::ofstream out = open_output_file(name);
  out << emptyLeafCount << '\n';
  write_polygons_section(out, "Portals", portals);
  finish_output_file(out, name);
}

void save_onion_portals(const std::string& name, const std::vector<std::shared_ptr<OnionPortalPolygon>>& portals) {
  std::ofstream out = open_output_file(name);
  write_polygons_section(out, "OnionPortals", portals);
  finish_output_file(out, name);
}

int run_portal_tool(int argc, char* argv[], PortalTreeKind kind, const std::string& usageLine) {
  // Checked before run_tool, so a wrong count prints the usage line and not an error line.
  if (argc != 4) exit_with_usage(usageLine);
  return run_tool([&] {
    const std::vector<std::string> args(argv, argv + argc);
    const bool known = with_polygon_type(args[1], [&](auto type) {
      using Poly = typename decltype(type)::type;
      if (kind == PortalTreeKind::BSP) {
        generate_portal_file<Poly>(args[2], args[3]);
      } else {
        generate_onion_portal_file<Poly>(args[2], args[3]);
      }
    });
    // An unknown switch makes with_polygon_type return false; exit_with_usage then ends the
    // process inside the work.
    if (!known) exit_with_usage(usageLine);
  });
}

} // namespace korv
