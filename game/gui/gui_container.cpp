/*
 * A container draws children and passes them input from the list made by its last fit, not from
 * its layout. An added child therefore shows only after the container is fitted again. Only
 * ExplicitLayout is instantiated here.
 */
#include "game/gui/gui_container.h"

namespace korv {

template <typename Layout> void GUIContainer<Layout>::render() {
  for (const auto& [child, extents] : m_children)
    child->render();
}

template <typename Layout>
void GUIContainer<Layout>::fit(const Extents& extents, GUIContainer<ExplicitLayout>* container) {
  GUIComponent::fit(extents, container);
  // The fitted list is rebuilt from the layout in full, so children removed by clear() vanish
  // here.
  m_children = m_layout.fit(extents);
  for (const auto& [child, childExtents] : m_children)
    child->fit(childExtents, this);
}

template <typename Layout> void GUIContainer<Layout>::handle_input(InputState& input) {
  // A child's handler (a button's on-click) may refit this container: walk a copy of the children.
  const std::vector<typename Layout::Entry> children = m_children;
  for (const auto& [child, extents] : children)
    child->handle_input(input);
}

template <typename Layout> void GUIContainer<Layout>::add(GUIComponent* component, const Extents& extents) {
  // The shared pointer takes ownership, so the pointer must not be owned or deleted elsewhere.
  add(std::shared_ptr<GUIComponent>(component), extents);
}

template <typename Layout>
void GUIContainer<Layout>::add(const std::shared_ptr<GUIComponent>& component, const Extents& extents) {
  m_layout.add(component, extents);
}

template <typename Layout> void GUIContainer<Layout>::clear() { m_layout.clear(); }

// Only this layout is instantiated, matching the extern declaration in the header.
template class GUIContainer<ExplicitLayout>;

} // namespace korv
