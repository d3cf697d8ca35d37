/*
 * Gives each component its own copy of its placement, and ignores input by default.
 */
#include "game/gui/gui_component.h"

namespace korv {

void GUIComponent::fit(const Extents& extents, GUIContainer<ExplicitLayout>* container) {
  m_extents = std::make_shared<Extents>(extents);
  m_container = container;
}

void GUIComponent::handle_input(InputState&) {}

} // namespace korv
