/*
 * Holds an object's items as a set of IDs, at most one active item among them, and a count per
 * consumable type. It listens to its own object and to each item it holds. An item's destruction
 * removes that item, and the owner's pre-destruction queues each held item for destruction as the
 * owner's child. The constructor requires the active item to be held, and remove_item keeps that
 * rule. register_listening, add_item and remove_item need the manager to have filed the component,
 * since attached_manager throws before that.
 */
#include "world/components/cmp_inventory.h"

#include "engine/util/exception.h"
#include "world/components/attached_manager.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"

#include <climits>

namespace korv {

CmpInventory::CmpInventory(ObjectID activeItem, const std::map<std::string, int>& consumables,
                           const std::set<ObjectID>& items)
    : m_activeItem(activeItem), m_consumables(consumables), m_items(items) {
  // NO_OBJECT stands for no active item and needs no entry in the set.
  if (m_activeItem != NO_OBJECT && !m_items.count(m_activeItem)) {
    throw Exception("The active item must be in the inventory");
  }
}

std::shared_ptr<IObjectComponent> CmpInventory::load(const Properties& properties) {
  const auto& items = properties.get_actual<std::set<ObjectID>>("Items");
  const auto& consumables = properties.get_actual<std::map<std::string, int>>("Consumables");
  const ObjectID activeItem = properties.get_actual<ObjectID>("ActiveItem");
  return std::make_shared<CmpInventory>(activeItem, consumables, items);
}

Properties CmpInventory::save() const {
  Properties properties;
  properties.set("ActiveItem", m_activeItem);
  properties.set("Consumables", m_consumables);
  properties.set("Items", m_items);
  return properties;
}

void CmpInventory::register_listening() {
  ObjectManager& manager = attached_manager(*this);
  add_listener(&manager, object_id());
  for (const ObjectID item : m_items)
    add_listener(&manager, item);
}

void CmpInventory::add_consumables(const std::string& type, int count) {
  if (count < 0) throw Exception("Cannot add a negative number of consumables");
  const auto it = m_consumables.find(type);
  if (it == m_consumables.end()) {
    // Adding 0 of a new type still creates its entry. Entries are never erased, even once their
    // count falls to 0.
    m_consumables.emplace(type, count);
  } else {
    // There is no limit but that of the count's type: going past it would wrap round.
    if (it->second > INT_MAX - count) throw Exception("Cannot hold more than 2147483647 consumables of one type");
    it->second += count;
  }
}

void CmpInventory::add_item(ObjectID item) {
  ObjectManager& manager = attached_manager(*this);
  m_items.insert(item);
  add_listener(&manager, item);
}

int CmpInventory::consumables_count(const std::string& type) const {
  const auto it = m_consumables.find(type);
  return it == m_consumables.end() ? 0 : it->second;
}

void CmpInventory::destroy_consumables(const std::string& type, int count) {
  if (count < 0) throw Exception("Cannot destroy a negative number of consumables");
  const auto it = m_consumables.find(type);
  // A type with no entry throws even for a count of 0, while a held type at 0 accepts a count of
  // 0.
  if (it == m_consumables.end() || it->second < count) {
    throw Exception("Cannot destroy more consumables than are being held");
  }
  it->second -= count;
}

void CmpInventory::remove_item(ObjectID item) {
  ObjectManager& manager = attached_manager(*this);
  m_items.erase(item);
  remove_listener(&manager, item);
  // Clearing the active item keeps the rule that it must be held.
  if (m_activeItem == item) m_activeItem = NO_OBJECT;
}

void CmpInventory::process(const MsgObjectDestroyed& message) {
  // IDs not in the set are ignored; a listened object is either the inventory's own object or one
  // of its items.
  if (m_items.count(message.object_id())) remove_item(message.object_id());
}

void CmpInventory::process(const MsgObjectPredestroyed& message) {
  // Pre-destruction messages of the items themselves are ignored; only the owner's own triggers
  // the cascade.
  if (message.object_id() != object_id()) return;
  ObjectManager& manager = attached_manager(*this);
  for (const ObjectID item : m_items) {
    // An item queued already (on its own, or as the item of another inventory) keeps its place.
    if (manager.queued_for_destruction(item)) continue;
    manager.queue_child_destruction(object_id(), item);
  }
}

} // namespace korv
