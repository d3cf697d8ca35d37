/*
 * Keeps children with extents relative to their container and moves them to absolute positions
 * when the container is fitted.
 */
#include "game/gui/explicit_layout.h"

namespace korv {

void ExplicitLayout::add(const std::shared_ptr<GUIComponent>& component, const Extents& extents) {
  m_entries.emplace_back(component, extents);
}

void ExplicitLayout::clear() { m_entries.clear(); }

std::vector<ExplicitLayout::Entry> ExplicitLayout::fit(const Extents& containerExtents) const {
  // Works on a copy so the stored entries stay relative; e.g. {10, 20, 50, 40} in a container at
  // left 100, top 200 becomes {110, 220, 150, 240}.
  std::vector<Entry> fitted = m_entries;
  for (auto& [component, extents] : fitted) {
    extents.left += containerExtents.left;
    extents.right += containerExtents.left;
    extents.top += containerExtents.top;
    extents.bottom += containerExtents.top;
  }
  return fitted;
}

} // namespace korv
