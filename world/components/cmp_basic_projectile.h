// A projectile: the damage it does and the object that fired it (forgotten when that object goes).
#pragma once

#include "engine/util/object_id.h"
#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/messages.h"

#include <memory>
#include <string>

namespace korv {

class CmpBasicProjectile : public ICmpProjectile, public MessageHandler<MsgObjectDestroyed> {
public:
  CmpBasicProjectile(int damageAmount, ObjectID firer);

  // Reads "DamageAmount", then "Firer".
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  std::string own_type() const override { return "BasicProjectile"; }
  Properties save() const override;
  // Listens to the firer (-1 included).
  void register_listening() override;

  int damage_amount() const override { return m_damageAmount; }
  // -1 once the firer is destroyed.
  const ObjectID& firer() const override { return m_firer; }

  void process(const MsgObjectDestroyed& message) override;

private:
  int m_damageAmount;
  ObjectID m_firer;
};

} // namespace korv
