// Route planning over a nav mesh: which links an object follows from its nav polygon to the goal's.
#pragma once

#include "engine/math/vector3.h"
#include "engine/nav/nav_dataset.h"
#include "engine/nav/path_table.h"

#include <list>

namespace korv {

// The links from link `from` to link `to` by the path table's next links: `from` first, `to` last,
// the single link for from = to. Empty when the table has no route between them (a next link of -1
// or outside the table, or a chain of next links longer than the table has links).
std::list<int> build_link_path(int from, int to, const PathTable& pathTable);

// Fills the path with the links to follow from the start polygon to the goal polygon and says
// whether there is a route. The same polygon needs no links. Otherwise every pair of an out-link of
// the start and an in-link of the goal is estimated in single precision as the table cost plus the
// distances from the start position to the out-link's source and from the in-link's destination to
// the goal position; the first pair with the smallest estimate wins. No pair, or a winning pair the
// table cannot join, is no route.
bool choose_path(int goalPolygon, int startPolygon, const NavDataset& dataset, const Vector3d& startPosition,
                 const Vector3d& goalPosition, std::list<int>& path);

} // namespace korv
