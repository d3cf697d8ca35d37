// A GUI button with two faces that reports presses and clicks of the left mouse button.
#pragma once

#include "game/gui/gui_component.h"
#include "game/images/texture.h"

#include <functional>
#include <memory>
#include <string>

namespace korv {

// A click needs the left button to go down inside the button and come up inside it; leaving and
// coming back while holding it still clicks. The active face shows while hovered or pressed inside.
class Button : public GUIComponent {
public:
  using Action = std::function<void()>;

  enum State { HOVER = 0, PRESSED_INSIDE = 1, PRESSED_OUTSIDE = 2, IDLE = 3 };

  // Loads both faces (BMP or PNG images), repeated rather than clamped at their edges.
  Button(const std::string& inactiveImagePath, const std::string& activeImagePath, const Action& onClick);
  // A button with faces already made; a null face draws nothing.
  Button(const std::shared_ptr<Texture>& inactive, const std::shared_ptr<Texture>& active, const Action& onClick);

  void render() override;
  // Makes at most one state change per call.
  void handle_input(InputState& input) override;

  State state() const { return m_state; }
  // Called when a press inside the button begins.
  void set_on_press(const Action& onPress) { m_onPress = onPress; }

private:
  State m_state = IDLE;
  std::shared_ptr<Texture> m_inactive;
  std::shared_ptr<Texture> m_active;
  Action m_onPress;
  Action m_onClick;
};

} // namespace korv
