/*
 * Two activation behaviours, each of which looks up the user's inventory through the object
 * manager and does nothing when the user has none. An item takes the user as its owner and joins
 * the inventory. A consumable pickup adds its amount of one type to the inventory and then queues
 * its own object for destruction.
 */
#include "world/components/cmp_activatables.h"

#include "engine/util/exception.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

#include <utility>

namespace korv {

std::shared_ptr<IObjectComponent> CmpItemActivatable::load(const Properties&) {
  return std::make_shared<CmpItemActivatable>();
}

void CmpItemActivatable::check_dependencies() {
  check_dependency<ICmpModelRender>();
  check_dependency<ICmpOwnable>();
  check_dependency<ICmpSimulation>();
}

void CmpItemActivatable::activated_by(ObjectID user) {
  ObjectManager* manager = object_manager();
  const auto inventory = manager->get_component<ICmpInventory>(user);
  if (!inventory) return;
  const auto ownable = manager->get_component<ICmpOwnable>(object_id());
  // Both checks come before any change, so a refused pick-up leaves the item's owner and the
  // inventory as they were.
  if (!ownable) throw Exception("An item must be ownable to be picked up");
  if (ownable->owner() != NO_OBJECT) {
    throw Exception("Cannot pick up an item which is already owned by another object");
  }
  ownable->set_owner(user);
  inventory->add_item(object_id());
}

CmpConsumeActivatable::CmpConsumeActivatable(std::string consumableType, int amount)
    : m_consumableType(std::move(consumableType)), m_amount(amount) {}

std::shared_ptr<IObjectComponent> CmpConsumeActivatable::load(const Properties& properties) {
  const int amount = properties.get_actual<int>("Amount");
  // Type is bound by reference into the properties, and the constructor's by-value parameter takes
  // a copy of it.
  const std::string& type = properties.get_actual<std::string>("Type");
  return std::make_shared<CmpConsumeActivatable>(type, amount);
}

Properties CmpConsumeActivatable::save() const {
  Properties properties;
  properties.set("Type", m_consumableType);
  properties.set("Amount", m_amount);
  return properties;
}

void CmpConsumeActivatable::activated_by(ObjectID user) {
  ObjectManager* manager = object_manager();
  const auto inventory = manager->get_component<ICmpInventory>(user);
  if (!inventory) return;
  // The amount is added before the pickup is queued. A user with no inventory returns earlier, so
  // then neither happens and the pickup stays.
  inventory->add_consumables(m_consumableType, m_amount);
  manager->queue_for_destruction(object_id());
}

} // namespace korv
