/*
 * Derives a contact's world-space second point and its depth of overlap along the normal.
 */
#include "world/physics/contact.h"

namespace korv {

Vector3d Contact::second_world_point() const {
  // A world contact already stores its second point in world space.
  return m_secondObject ? m_secondObject->position() + m_secondPoint : m_secondPoint;
}

double Contact::penetration() const {
  const Vector3d firstWorldPoint = m_firstObject->position() + m_firstPoint;
  return (second_world_point() - firstWorldPoint) * m_normal;
}

} // namespace korv
