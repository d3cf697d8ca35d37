// The base of everything the GUI shows: a component drawn in a rectangle of window pixels.
#pragma once

#include "game/gui/extents.h"

#include <memory>

namespace korv {

class InputState;
class ExplicitLayout;
template <typename Layout> class GUIContainer;

// A GUI element. Its extents are empty until its container fits it, absolute window pixels after.
class GUIComponent {
public:
  virtual ~GUIComponent() = default;
  GUIComponent(const GUIComponent&) = delete;
  GUIComponent& operator=(const GUIComponent&) = delete;

  virtual void render() = 0;
  // Places the component: keeps its own copy of the extents and remembers who fitted it.
  virtual void fit(const Extents& extents, GUIContainer<ExplicitLayout>* container);
  // Ignores input unless overridden.
  virtual void handle_input(InputState& input);

  const std::shared_ptr<Extents>& extents() const { return m_extents; }
  GUIContainer<ExplicitLayout>* container() const { return m_container; }

protected:
  GUIComponent() = default;

private:
  std::shared_ptr<Extents> m_extents;
  GUIContainer<ExplicitLayout>* m_container = nullptr;
};

} // namespace korv
