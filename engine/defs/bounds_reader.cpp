/*
 * Builds the bounds manager from the definitions element. Each "bound" child becomes a shape
 * through the reader registered for its type attribute. Shapes, names and nav flags are filled in
 * step, so the n-th bound has index n everywhere. The "group" children give group to posture to
 * bounds-name tables, with the names left unresolved.
 */
#include "engine/defs/bounds_reader.h"

#include "engine/util/number_conversion.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korv {

namespace {

// A size attribute, which must be one number and nothing else.
double read_size(const XMLElement& element, const std::string& attribute) {
  const std::string& value = element.attribute(attribute);
  const std::optional<double> size = parse_whole_number<double>(value);
  // The message quotes the raw attribute text, so an empty or malformed value shows as written.
  if (!size) throw Exception("The attribute " + attribute + " is not a number: " + value);
  return *size;
}

using BoundsReader = std::function<std::shared_ptr<Bounds>(const XMLElement&)>;

const std::map<std::string, BoundsReader>& bounds_readers() {
  // Built on the first call and reused. The key is the type attribute's exact text, so a new shape
  // type needs one more entry here.
  static const std::map<std::string, BoundsReader> readers = {
      {"aabb",
       [](const XMLElement& e) -> std::shared_ptr<Bounds> {
         const double sx = read_size(e, "sx");
         const double sy = read_size(e, "sy");
         const double sz = read_size(e, "sz");
         return std::make_shared<AABBBounds>(sx, sy, sz);
       }},
      {"point", [](const XMLElement&) -> std::shared_ptr<Bounds> { return std::make_shared<PointBounds>(); }},
      {"sphere",
       [](const XMLElement& e) -> std::shared_ptr<Bounds> {
         return std::make_shared<SphereBounds>(read_size(e, "radius"));
       }},
  };
  return readers;
}

} // namespace

std::shared_ptr<BoundsManager> load_bounds(const XMLElement& boundsElement) {
  std::vector<std::shared_ptr<Bounds>> bounds;
  std::map<std::string, int> indices;
  BoundsManager::BoundsGroups groups;
  std::vector<bool> navFlags;

  for (const auto& bound : boundsElement.find_children("bound")) {
    // Taken before the push, so it equals the position the new shape gets in bounds and navFlags.
    const int index = static_cast<int>(bounds.size());
    const std::string& name = bound->attribute("name");
    const std::string& type = bound->attribute("type");
    const std::string& nav = bound->attribute("nav");
    const auto reader = bounds_readers().find(type);
    if (reader == bounds_readers().end()) throw Exception("No such bounds type: " + type);
    // A repeated name keeps referring to the first; the later bounds is reachable by index only.
    indices.emplace(name, index);
    bounds.push_back(reader->second(*bound));
    // Only the exact text "true" sets the flag; "True", "1" or an empty value all read as false.
    navFlags.push_back(nav == "true");
  }

  for (const auto& group : boundsElement.find_children("group")) {
    // operator[] creates the group on its first mention. A repeated group name thus merges its
    // postures into one table, and a group without postures still exists.
    auto& postures = groups[group->attribute("name")];
    for (const auto& posture : group->find_children("posture")) {
      const std::string& postureName = posture->attribute("name");
      const std::string& boundsName = posture->attribute("bound");
      postures.emplace(postureName, boundsName); // the first posture of a name wins
    }
  }

  return std::make_shared<BoundsManager>(bounds, groups, indices, navFlags);
}

} // namespace korv
