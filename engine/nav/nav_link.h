// Links, the nodes of the navigation graph: each joins an edge of one nav polygon to another nav
// polygon, and knows where a traversal starts and ends and where a mover arrives.
#pragma once

#include "engine/math/vector3.h"

#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace korv {

// A way from the nav polygon source to the nav polygon destination.
class NavLink {
public:
  NavLink(int source, int destination) : m_source(source), m_destination(destination) {}
  virtual ~NavLink() = default;
  NavLink(const NavLink&) = delete;
  NavLink& operator=(const NavLink&) = delete;

  int source() const { return m_source; }
  int destination() const { return m_destination; }

  // Where a traversal of the link ends.
  virtual Vector3d dest_position() const = 0;
  // Where the movement segment start-end crosses the vertical wall over the entry edge, if it
  // crosses it over the edge.
  virtual std::optional<Vector3d> intersection(const Vector3d& start, const Vector3d& end) const = 0;
  // Writes the link line without its line feed.
  virtual void output(std::ostream& os) const = 0;
  // Debug drawing with OpenGL lines.
  virtual void render() const = 0;
  // Where a traversal of the link starts.
  virtual Vector3d source_position() const = 0;
  // How long a traversal takes at the given speed; links are crossed at once.
  virtual double traversal_time(double /*speed*/) const { return 0; }
  // Where a mover at point on the entry edge arrives; fraction (of the traversal done) is unused.
  virtual Vector3d traverse(const Vector3d& point, double fraction) const = 0;

private:
  int m_source;
  int m_destination;
};

// Reads the values of a link line after its type word (source, destination and the edges) from
// the stream and makes the link; a value that does not read leaves the stream failed.
using NavLinkLoader = std::shared_ptr<NavLink> (*)(std::istream& is);

// The loader of each link type word: "StepDown", "StepUp", "Walk".
std::map<std::string, NavLinkLoader> make_nav_link_loader_table();

// Reads one link line. Throws "Bad nav link: " + line for a line without a blank or whose values
// do not read, and "Unknown nav link type: " + word for a type word not in the table.
std::shared_ptr<NavLink> load_nav_link(const std::map<std::string, NavLinkLoader>& loaders, const std::string& line);

} // namespace korv
