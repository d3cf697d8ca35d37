// Inputters: one physical key or mouse button each, tested and consumed in the input state.
#pragma once

#include "world/input/input_state.h"

namespace korv {

// One physical input that an action can be bound to.
class Inputter {
public:
  virtual ~Inputter() = default;

  // Whether the input is down in the state.
  virtual bool down(const InputState& input) const = 0;

  // Consumes the input: later readers in the same frame, and later frames until it is pressed
  // again, see it up.
  virtual void release(InputState& input) const = 0;
};

// A key, by its key code (0 to 322).
class KeyInputter : public Inputter {
public:
  explicit KeyInputter(int key) : m_key(key) {}

  int key() const { return m_key; }

  bool down(const InputState& input) const override;
  void release(InputState& input) const override;

private:
  int m_key;
};

// A mouse button: 1 left, 2 middle, 3 right.
class MouseButtonInputter : public Inputter {
public:
  explicit MouseButtonInputter(int button) : m_button(button) {}

  int button() const { return m_button; }

  bool down(const InputState& input) const override;
  // Releases the button, which also forgets where it went down.
  void release(InputState& input) const override;

private:
  int m_button;
};

} // namespace korv
