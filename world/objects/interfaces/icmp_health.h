// The interfaces of health, inventories and ownership.
#pragma once

#include "engine/util/object_id.h"
#include "world/objects/object_component.h"

#include <string>

namespace korv {

// Health, Inventory and Ownable each override own_type at the interface level. An implementation
// therefore reports the interface's name unless it overrides again. In all three interfaces the
// group and type name are the same string.
class ICmpHealth : public ObjectComponent {
public:
  static std::string static_group_type() { return "Health"; }
  static std::string static_type_name() { return "Health"; }
  std::string group_type() const override { return static_group_type(); }
  std::string own_type() const override { return static_type_name(); }

  virtual void damage(int amount) = 0;
  virtual int health() const = 0;
  virtual void kill() = 0;
  virtual int max_health() const = 0;
  // 0 alive (health above 0), 2 dying (health 0), 1 dead (health below 0).
  virtual int status() const = 0;
};

// active_item returns an object id, so the active item is an object in its own right. Consumables,
// by contrast, are only counted per type name.
class ICmpInventory : public ObjectComponent {
public:
  static std::string static_group_type() { return "Inventory"; }
  static std::string static_type_name() { return "Inventory"; }
  std::string group_type() const override { return static_group_type(); }
  std::string own_type() const override { return static_type_name(); }

  // -1 for none.
  virtual ObjectID active_item() const = 0;
  virtual void add_consumables(const std::string& type, int count) = 0;
  virtual void add_item(ObjectID item) = 0;
  virtual int consumables_count(const std::string& type) const = 0;
  virtual void destroy_consumables(const std::string& type, int count) = 0;
  virtual void remove_item(ObjectID item) = 0;
};

class ICmpOwnable : public ObjectComponent {
public:
  static std::string static_group_type() { return "Ownable"; }
  static std::string static_type_name() { return "Ownable"; }
  std::string group_type() const override { return static_group_type(); }
  std::string own_type() const override { return static_type_name(); }

  // Both strings are returned by reference, so the implementation must keep them alive as long as
  // callers hold the references.
  virtual const std::string& anim_extension() const = 0;
  virtual const std::string& attach_point() const = 0;
  virtual void clear_owner() = 0;
  // -1 for none.
  virtual ObjectID owner() const = 0;
  virtual void set_owner(ObjectID owner) = 0;
};

} // namespace korv
