// Lets an item have an owner, and says where it is shown on the owner's model and how it changes
// the owner's animation names.
#pragma once

#include "engine/util/object_id.h"
#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_health.h"

#include <memory>
#include <string>

namespace korv {

class CmpOwnable : public ICmpOwnable {
public:
  CmpOwnable(std::string animExtension, std::string attachPoint, ObjectID owner);

  // Reads "Owner", then "AttachPoint", then "AnimExtension".
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  Properties save() const override;

  const std::string& anim_extension() const override { return m_animExtension; }
  const std::string& attach_point() const override { return m_attachPoint; }
  void clear_owner() override;
  ObjectID owner() const override { return m_owner; }
  void set_owner(ObjectID owner) override { m_owner = owner; }

private:
  std::string m_animExtension;
  std::string m_attachPoint;
  ObjectID m_owner;
};

} // namespace korv
