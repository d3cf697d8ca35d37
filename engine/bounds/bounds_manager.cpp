/*
 * Implements the manager's lookups. Each one checks its key against the tables handed over at
 * construction and throws an Exception naming the key when the key is absent, so no lookup ever
 * falls back to a default.
 */
#include "engine/bounds/bounds_manager.h"

#include "engine/util/exception.h"

namespace korv {

BoundsManager::BoundsManager(const std::vector<std::shared_ptr<Bounds>>& bounds, const BoundsGroups& boundsGroups,
                             const std::map<std::string, int>& boundsIndices, const std::vector<bool>& navFlags)
    : m_bounds(bounds), m_boundsGroups(boundsGroups), m_boundsIndices(boundsIndices), m_navFlags(navFlags) {}

const std::shared_ptr<Bounds>& BoundsManager::bounds(int index) const {
  // Both ends are checked: a negative index is rejected here instead of reaching the vector.
  if (index < 0 || index >= bounds_count()) throw Exception("Bounds index out of range: " + std::to_string(index));
  return m_bounds[index];
}

bool BoundsManager::is_nav_bounds(int index) const {
  if (index < 0 || index >= static_cast<int>(m_navFlags.size())) {
    throw Exception("Bounds index out of range: " + std::to_string(index));
  }
  return m_navFlags[index];
}

int BoundsManager::lookup_bounds_index(const std::string& group, const std::string& posture) const {
  const auto groupIt = m_boundsGroups.find(group);
  if (groupIt == m_boundsGroups.end()) throw Exception("No such bounds group: " + group);
  const auto postureIt = groupIt->second.find(posture);
  if (postureIt == groupIt->second.end()) {
    throw Exception("No such posture: " + posture + "(in bounds group " + group + ")");
  }
  // A posture only names a bounds, so the name goes through the name table. A posture naming an
  // unknown bounds therefore throws "No such bounds" here, not when the file was loaded.
  return lookup_bounds_index(postureIt->second);
}

int BoundsManager::lookup_bounds_index(const std::string& name) const {
  const auto it = m_boundsIndices.find(name);
  if (it == m_boundsIndices.end()) throw Exception("No such bounds: " + name);
  return it->second;
}

} // namespace korv
