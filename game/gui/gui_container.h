// A GUI component made of other components, placed by a layout policy.
#pragma once

#include "game/gui/explicit_layout.h"
#include "game/gui/gui_component.h"

#include <memory>
#include <vector>

namespace korv {

// Children added with their extents show on screen from the next fit on, in insertion order (later
// ones draw over earlier ones).
template <typename Layout> class GUIContainer : public GUIComponent {
public:
  GUIContainer() = default;

  // Renders the fitted children in order.
  void render() override;
  // Fits the container, then each child at its layout extents moved by the container's corner.
  void fit(const Extents& extents, GUIContainer<ExplicitLayout>* container) override;
  // Passes the input to the fitted children in order.
  void handle_input(InputState& input) override;

  // Adds a child, taking ownership of the pointer.
  void add(GUIComponent* component, const Extents& extents);
  void add(const std::shared_ptr<GUIComponent>& component, const Extents& extents);
  // Removes every layout entry; the fitted children stay until the next fit.
  void clear();

  // The children placed by the last fit, with their absolute extents.
  const std::vector<typename Layout::Entry>& fitted_children() const { return m_children; }

private:
  Layout m_layout;
  std::vector<typename Layout::Entry> m_children;
};

extern template class GUIContainer<ExplicitLayout>;

} // namespace korv
