/*
 * Rebuilds the first-person view from the object's current state each time update runs. The
 * position comes from the Simulation component, the look direction from the Orientation component,
 * and the body bounds set the eye height.
 */
#include "game/level/camera.h"

#include "engine/bounds/bounds.h"
#include "engine/bounds/bounds_manager.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

#include <utility>

namespace korv {

FirstPersonCamera::FirstPersonCamera(ObjectID object, std::shared_ptr<ObjectManager> objectManager)
    : m_object(object), m_objectManager(std::move(objectManager)), m_at(0, 0, 0), m_eye(0, 0, 0), m_look(0, 0, 0) {}

void FirstPersonCamera::update() {
  const auto orientation = required_component<ICmpOrientation>(*m_objectManager, m_object);
  const auto simulation = required_component<ICmpSimulation>(*m_objectManager, m_object);

  const Vector3d& position = simulation->position();
  m_look = orientation->nuv_axes()->n();

  // The bounds' height places the eye: with a height of 2 and a centre at z 10, the eye is at z
  // 10.9.
  const auto& bounds = body_bounds(bounds_manager_of(*m_objectManager), *simulation);

  // The position is the centre of the bounds: the eye sits just below their top.
  m_eye = Vector3d(position.x, position.y, position.z + bounds->height() * 0.5 * 0.9);
  // The look vector is added to the eye to give the point looked at, so the view runs along the
  // look direction.
  m_at = m_eye + m_look;
}

} // namespace korv
