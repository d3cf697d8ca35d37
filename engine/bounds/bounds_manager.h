// All bounds of a definitions file, found by index, by name, and by bounds group and posture.
#pragma once

#include "engine/bounds/bounds.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korv {

// The bounds of a game, immutable once built; the position of a bounds in the list is its index.
class BoundsManager {
public:
  using BoundsGroups = std::map<std::string, std::map<std::string, std::string>>; // group -> posture -> bounds name

  BoundsManager(const std::vector<std::shared_ptr<Bounds>>& bounds, const BoundsGroups& boundsGroups,
                const std::map<std::string, int>& boundsIndices, const std::vector<bool>& navFlags);

  // Throws "Bounds index out of range: " + index outside 0 .. count - 1.
  const std::shared_ptr<Bounds>& bounds(int index) const;

  // The index of the bounds that the group's posture names; the bounds name is resolved here.
  int lookup_bounds_index(const std::string& group, const std::string& posture) const;
  int lookup_bounds_index(const std::string& name) const;

  int bounds_count() const { return static_cast<int>(m_bounds.size()); }

  // Whether the definitions file marks the bounds for navigation; an index out of range throws as
  // bounds() does rather than reading past the flags.
  bool is_nav_bounds(int index) const;

private:
  std::vector<std::shared_ptr<Bounds>> m_bounds;
  BoundsGroups m_boundsGroups;
  std::map<std::string, int> m_boundsIndices;
  std::vector<bool> m_navFlags;
};

} // namespace korv
