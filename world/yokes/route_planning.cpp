#include "world/yokes/route_planning.h"

namespace korv {

std::list<int> build_link_path(int from, int to, const PathTable& pathTable) {
  std::list<int> path{from};
  const int linkCount = pathTable.size();
  int current = from;
  while (current != to) {
    // A shortest route visits no link twice: a longer chain of next links would loop for ever.
    if (static_cast<int>(path.size()) >= linkCount) return {};
    const int next = pathTable.entry(current, to).next;
    if (next < 0 || next >= linkCount) return {};
    path.push_back(next);
    current = next;
  }
  return path;
}

bool choose_path(int goalPolygon, int startPolygon, const NavDataset& dataset, const Vector3d& startPosition,
                 const Vector3d& goalPosition, std::list<int>& path) {
  if (goalPolygon == startPolygon) return true;

  const NavMesh& mesh = *dataset.nav_mesh();
  const PathTable& table = *dataset.path_table();
  const auto& links = mesh.links();
  bool found = false;
  float best = 0;
  int bestFrom = -1, bestTo = -1;
  // Only a strictly smaller estimate replaces the best, so ties keep the pair met first.
  for (const int from : mesh.polygons().at(startPolygon)->out_links()) {
    const double toSource = distance(startPosition, links.at(from)->source_position());
    for (const int to : mesh.polygons().at(goalPolygon)->in_links()) {
      const double fromDestination = distance(links.at(to)->dest_position(), goalPosition);
      // Summed in this order in single precision, so that equal routes compare equal.
      float estimate = table.entry(from, to).cost;
      estimate += static_cast<float>(toSource);
      estimate += static_cast<float>(fromDestination);
      if (!found || estimate < best) {
        found = true;
        best = estimate;
        bestFrom = from;
        bestTo = to;
      }
    }
  }
  if (!found) return false;
  if (table.entry(bestFrom, bestTo).cost >= PathTable::NO_PATH_COST) return false;
  std::list<int> route = build_link_path(bestFrom, bestTo, table);
  if (route.empty()) return false;
  path = std::move(route);
  return true;
}

} // namespace korv
