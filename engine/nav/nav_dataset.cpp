/*
 * Holds the three parts of one map's navigation data and checks the indices that cross between
 * them. The constructor only refuses null parts. check_nav_dataset then walks the links, the
 * polygons, the adjacency edges and the path table entries in that order. It throws on the first
 * index that would fall outside its array, with a message that starts with the map index.
 */
#include "engine/nav/nav_dataset.h"

#include "engine/util/exception.h"

#include <cstdint>
#include <string>

namespace korv {

NavDataset::NavDataset(std::shared_ptr<AdjacencyList> adjacencyList, std::shared_ptr<NavMesh> navMesh,
                       std::shared_ptr<PathTable> pathTable)
    : m_adjacencyList(std::move(adjacencyList)), m_navMesh(std::move(navMesh)), m_pathTable(std::move(pathTable)) {
  // Null is refused here, so the accessors and check_nav_dataset can dereference the parts without
  // testing them.
  if (!m_adjacencyList || !m_navMesh || !m_pathTable) {
    throw InvalidParameterException("A nav dataset needs an adjacency list, a nav mesh and a path table");
  }
}

namespace {

std::string text(int value) { return std::to_string(value); }

// A negative index fails before the cast, so -1 is never compared as a huge unsigned value.
bool within(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

} // namespace

void check_nav_dataset(int mapIndex, const NavDataset& dataset, std::optional<int> collisionPolygonCount) {
  const std::string where = "Nav dataset " + text(mapIndex) + ": ";
  const NavMesh& mesh = *dataset.nav_mesh();
  const std::size_t linkCount = mesh.links().size();
  const std::size_t polygonCount = mesh.polygons().size();
  // The shared tail of every message about a link index, for example " of 12 links".
  const std::string links = " of " + std::to_string(linkCount) + " links";

  for (std::size_t k = 0; k < linkCount; ++k) {
    const NavLink& link = *mesh.links()[k];
    for (const int polygon : {link.source(), link.destination()}) {
      if (!within(polygon, polygonCount)) {
        throw Exception(where + "link " + std::to_string(k) + " names the nav polygon " + text(polygon) + " of " +
                        std::to_string(polygonCount) + " nav polygons");
      }
    }
  }

  for (std::size_t p = 0; p < polygonCount; ++p) {
    const NavPolygon& polygon = *mesh.polygons()[p];
    const std::string which = where + "nav polygon " + std::to_string(p);
    const int collision = polygon.collision_polygon();
    // Without a known count only the sign can be checked. With a count of 10, the indices 10 and
    // above are refused, and the message then names the count.
    if (collision < 0 || (collisionPolygonCount && collision >= *collisionPolygonCount)) {
      throw Exception(which + " names the collision polygon " + text(collision) +
                      (collisionPolygonCount ? " of " + text(*collisionPolygonCount) + " collision polygons" : ""));
    }
    // Pointers to both lists let one loop check them, and the comparison with &polygon.in_links()
    // picks the word "in" or "out" for the message.
    for (const std::vector<int>* list : {&polygon.in_links(), &polygon.out_links()}) {
      for (const int link : *list) {
        if (!within(link, linkCount)) {
          throw Exception(which + " names the " + (list == &polygon.in_links() ? "in" : "out") + " link " + text(link) +
                          links);
        }
      }
    }
  }

  const AdjacencyList& adjacency = *dataset.adjacency_list();
  // The adjacency list and the path table are indexed by link, so their sizes must equal the link
  // count exactly.
  if (static_cast<std::size_t>(adjacency.size()) != linkCount) {
    throw Exception(where + "the adjacency list has " + text(adjacency.size()) + " nodes for " +
                    std::to_string(linkCount) + " links");
  }
  for (int node = 0; node < adjacency.size(); ++node) {
    for (const AdjacencyList::Edge& edge : adjacency.adjacent_edges(node)) {
      if (!within(edge.destination, linkCount)) {
        throw Exception(where + "adjacency list node " + text(node) + " has an edge to the link " +
                        text(edge.destination) + links);
      }
    }
  }

  const PathTable& table = *dataset.path_table();
  if (static_cast<std::size_t>(table.size()) != linkCount) {
    throw Exception(where + "the path table has size " + text(table.size()) + " for " + std::to_string(linkCount) +
                    " links");
  }
  for (int i = 0; i < table.size(); ++i) {
    const std::int32_t* nexts = table.nexts(i);
    for (int j = 0; j < table.size(); ++j) {
      const int next = nexts[j];
      // -1 is the one value allowed outside the links; any other next value must be a link index.
      if (next != -1 && !within(next, linkCount)) {
        throw Exception(where + "path table entry (" + text(i) + ", " + text(j) + ") has the next link " + text(next) +
                        links);
      }
    }
  }
}

} // namespace korv
