// A touch found in one physics step: between two bodies, or between a body and the level's world.
#pragma once

#include "engine/math/vector3.h"
#include "world/physics/physics_object.h"

#include <optional>

namespace korv {

// Where and when two bodies, or a body and the world, met during a step. The objects are not
// owned: they belong to the physics system, which keeps them for the whole update.
class Contact {
public:
  // secondObject null (and secondMapIndex empty) makes a world contact, whose second point is a
  // world point.
  Contact(int firstMapIndex, std::optional<int> secondMapIndex, const Vector3d& normal, PhysicsObject* firstObject,
          PhysicsObject* secondObject, const Vector3d& firstPoint, const Vector3d& secondPoint, double time)
      : m_firstMapIndex(firstMapIndex), m_secondMapIndex(secondMapIndex), m_normal(normal), m_firstObject(firstObject),
        m_secondObject(secondObject), m_firstPoint(firstPoint), m_secondPoint(secondPoint), m_time(time) {}

  // The collision map (bounds index) of the first object, -1 when it is no NormalPhysicsObject.
  int first_map_index() const { return m_firstMapIndex; }
  // The same for the second object; present in object-object contacts only.
  const std::optional<int>& second_map_index() const { return m_secondMapIndex; }
  // Unit; from the second object toward the first, or the crossed splitter's normal.
  const Vector3d& normal() const { return m_normal; }
  PhysicsObject* first_object() const { return m_firstObject; }
  // Null for a contact with the world.
  PhysicsObject* second_object() const { return m_secondObject; }
  // Relative to the first object's position.
  const Vector3d& first_point() const { return m_firstPoint; }
  // Relative to the second object's position, or a world point when there is no second object.
  const Vector3d& second_point() const { return m_secondPoint; }
  void set_second_point(const Vector3d& secondPoint) { m_secondPoint = secondPoint; }
  // When the contact happened, as a fraction of the step (used only to order contacts).
  double time() const { return m_time; }

  // The second point in world coordinates, at the objects' current positions.
  Vector3d second_world_point() const;
  // (second world point - first world point) . normal: positive while the points overlap.
  double penetration() const;

private:
  int m_firstMapIndex;
  std::optional<int> m_secondMapIndex;
  Vector3d m_normal;
  PhysicsObject* m_firstObject;
  PhysicsObject* m_secondObject;
  Vector3d m_firstPoint;
  Vector3d m_secondPoint;
  double m_time;
};

} // namespace korv
