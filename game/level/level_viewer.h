// The GUI component of the 3D view: the level's visible geometry and its renderable objects seen
// through a camera, framed by a white outline.
#pragma once

#include "game/gui/gui_component.h"

#include <memory>

namespace korv {

class Camera;
class Level;

class LevelViewer : public GUIComponent {
public:
  LevelViewer(std::shared_ptr<Level> level, std::shared_ptr<Camera> camera);
  ~LevelViewer() override;

  // Draws the level in a 45-degree perspective in the fitted rectangle, then the frame.
  void render() override;

  const std::shared_ptr<Level>& level() const { return m_level; }
  const std::shared_ptr<Camera>& camera() const { return m_camera; }

private:
  // Updates the camera and draws the leaves visible from its eye, then the objects.
  void render_level();
  // Draws every object of "Renderables"; a first-person player is drawn last, through its model
  // render component's first-person view.
  void render_objects();

  std::shared_ptr<Level> m_level;
  std::shared_ptr<Camera> m_camera;
};

} // namespace korv
