#include "game/level/camera.h"

#include "engine/bounds/bounds.h"
#include "engine/bounds/bounds_manager.h"
#include "engine/util/exception.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_manager.h"

#include <string>
#include <utility>

namespace korv {

FirstPersonCamera::FirstPersonCamera(ObjectID object, std::shared_ptr<ObjectManager> objectManager)
    : m_object(object), m_objectManager(std::move(objectManager)), m_at(0, 0, 0), m_eye(0, 0, 0), m_look(0, 0, 0) {}

void FirstPersonCamera::update() {
  const auto orientation = m_objectManager->get_component<ICmpOrientation>(m_object);
  const auto simulation = m_objectManager->get_component<ICmpSimulation>(m_object);
  if (!orientation || !simulation) {
    throw Exception("The object " + std::to_string(m_object.value()) +
                    " seen through a first-person camera needs Orientation and Simulation components");
  }

  const Vector3d& position = simulation->position();
  m_look = orientation->nuv_axes()->n();

  const BoundsManager& boundsManager = *m_objectManager->bounds_manager();
  const auto& bounds =
      boundsManager.bounds(boundsManager.lookup_bounds_index(simulation->bounds_group(), simulation->posture()));

  // The position is the centre of the bounds: the eye sits just below their top.
  m_eye = Vector3d(position.x, position.y, position.z + bounds->height() * 0.5 * 0.9);
  m_at = m_eye + m_look;
}

} // namespace korv
