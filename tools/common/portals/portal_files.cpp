#include "tools/common/portals/portal_files.h"

#include "tools/common/tool_files.h"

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

} // namespace korv
