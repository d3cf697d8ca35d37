// Objects a player acts on directly: items picked up into the user's inventory, and pickups that
// add consumables to it and then vanish.
#pragma once

#include "engine/util/object_id.h"
#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_activatable.h"

#include <memory>
#include <string>

namespace korv {

// An item that its user picks up: it becomes the user's, and joins the user's inventory.
class CmpItemActivatable : public ICmpActivatable {
public:
  // The loader of type "ItemActivatable": no properties.
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  std::string own_type() const override { return "ItemActivatable"; }
  Properties save() const override { return {}; }

  // Requires a ModelRender, an Ownable and a Simulation component: being picked up needs the
  // owner, and the level's activation pass places and highlights every activatable through the
  // other two.
  void check_dependencies() override;

  // Nothing happens for a user without an inventory. Throws "Cannot pick up an item which is
  // already owned by another object" when the item has an owner.
  void activated_by(ObjectID user) override;
};

// A pickup that adds an amount of one consumable type to its user's inventory, then is queued
// for destruction.
class CmpConsumeActivatable : public ICmpActivatable {
public:
  CmpConsumeActivatable(std::string consumableType, int amount);

  // The loader of type "ConsumeActivatable": reads "Amount", then "Type".
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  std::string own_type() const override { return "ConsumeActivatable"; }
  // "Type" and "Amount".
  Properties save() const override;

  // Nothing happens for a user without an inventory.
  void activated_by(ObjectID user) override;

private:
  std::string m_consumableType;
  int m_amount;
};

} // namespace korv
