// What a character holds: items (one of them active) and counts of consumables by type.
#pragma once

#include "engine/util/object_id.h"
#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/messages.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace korv {

class CmpInventory : public ICmpInventory,
                     public MessageHandler<MsgObjectDestroyed>,
                     public MessageHandler<MsgObjectPredestroyed> {
public:
  // Throws "The active item must be in the inventory" for an active item (other than -1) that is
  // not among the items.
  CmpInventory(ObjectID activeItem, const std::map<std::string, int>& consumables, const std::set<ObjectID>& items);

  // Reads "Items", then "Consumables", then "ActiveItem".
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  Properties save() const override;
  // Listens to its own object, then to every item.
  void register_listening() override;

  ObjectID active_item() const override { return m_activeItem; }
  // Throws "Cannot add a negative number of consumables".
  void add_consumables(const std::string& type, int count) override;
  // Holds the item and listens to it; the active item stays as it is.
  void add_item(ObjectID item) override;
  // 0 for a type never held.
  int consumables_count(const std::string& type) const override;
  // Throws "Cannot destroy a negative number of consumables", and "Cannot destroy more consumables
  // than are being held" (also for a type never held); the entry stays, even at 0.
  void destroy_consumables(const std::string& type, int count) override;
  // Drops the item and stops listening to it; clears the active item when it was that one.
  void remove_item(ObjectID item) override;

  // A destroyed item leaves the inventory.
  void process(const MsgObjectDestroyed& message) override;
  // When the own object is about to go, its items are queued to go first (those queued already
  // keep their place).
  void process(const MsgObjectPredestroyed& message) override;

private:
  ObjectID m_activeItem;
  std::map<std::string, int> m_consumables;
  std::set<ObjectID> m_items;
};

} // namespace korv
