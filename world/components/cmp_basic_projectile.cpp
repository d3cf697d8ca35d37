/*
 * Stores a projectile's damage and the ID of its firer, saved and loaded as "DamageAmount" and
 * "Firer". It listens to the firer, so the firer's destruction message resets the stored ID to
 * NO_OBJECT.
 */
#include "world/components/cmp_basic_projectile.h"

#include "world/components/attached_manager.h"
#include "world/objects/object_lookup.h"

namespace korv {

CmpBasicProjectile::CmpBasicProjectile(int damageAmount, ObjectID firer)
    : m_damageAmount(damageAmount), m_firer(firer) {}

std::shared_ptr<IObjectComponent> CmpBasicProjectile::load(const Properties& properties) {
  const int damageAmount = properties.get_actual<int>("DamageAmount");
  const ObjectID firer = properties.get_actual<ObjectID>("Firer");
  return std::make_shared<CmpBasicProjectile>(damageAmount, firer);
}

Properties CmpBasicProjectile::save() const {
  Properties properties;
  properties.set("DamageAmount", m_damageAmount);
  properties.set("Firer", m_firer);
  return properties;
}

// attached_manager throws while the component has no manager, so this must run only after the
// manager has filed the component.
void CmpBasicProjectile::register_listening() { add_listener(&attached_manager(*this), m_firer); }

void CmpBasicProjectile::process(const MsgObjectDestroyed& message) {
  if (message.object_id() == m_firer) m_firer = NO_OBJECT;
}

} // namespace korv
