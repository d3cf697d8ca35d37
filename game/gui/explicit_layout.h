// The GUI's layout policy: every child keeps the rectangle it was added with.
#pragma once

#include "game/gui/extents.h"

#include <memory>
#include <utility>
#include <vector>

namespace korv {

class GUIComponent;

// Children with their extents relative to the container's top-left corner, in insertion order.
class ExplicitLayout {
public:
  using Entry = std::pair<std::shared_ptr<GUIComponent>, Extents>;

  void add(const std::shared_ptr<GUIComponent>& component, const Extents& extents);
  void clear();

  // The entries moved by the container's top-left corner (no clipping, no scaling).
  std::vector<Entry> fit(const Extents& containerExtents) const;

  const std::vector<Entry>& entries() const { return m_entries; }

private:
  std::vector<Entry> m_entries;
};

} // namespace korv
