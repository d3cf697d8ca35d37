/*
 * Builds the ownable component from properties and writes it back; after construction only the
 * owner changes, through set_owner and clear_owner.
 */
#include "world/components/cmp_ownable.h"

#include "world/objects/object_lookup.h"

#include <utility>

namespace korv {

CmpOwnable::CmpOwnable(std::string animExtension, std::string attachPoint, ObjectID owner)
    : m_animExtension(std::move(animExtension)), m_attachPoint(std::move(attachPoint)), m_owner(owner) {}

std::shared_ptr<IObjectComponent> CmpOwnable::load(const Properties& properties) {
  const ObjectID owner = properties.get_actual<ObjectID>("Owner");
  const std::string& attachPoint = properties.get_actual<std::string>("AttachPoint");
  const std::string& animExtension = properties.get_actual<std::string>("AnimExtension");
  return std::make_shared<CmpOwnable>(animExtension, attachPoint, owner);
}

Properties CmpOwnable::save() const {
  Properties properties;
  properties.set("AnimExtension", m_animExtension);
  properties.set("AttachPoint", m_attachPoint);
  properties.set("Owner", m_owner);
  return properties;
}

// NO_OBJECT marks the item as unowned; a projectile weapon refuses to fire in that state.
void CmpOwnable::clear_owner() { m_owner = NO_OBJECT; }

} // namespace korv
