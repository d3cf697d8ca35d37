// Who listens to whom: entries {listener object, listener component's group, target object},
// found by target when a message is delivered and removed by either object when it is destroyed.
#pragma once

#include "engine/util/object_id.h"

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace korv {

class ListenerTable {
public:
  struct Entry {
    ObjectID listener;
    std::string listenerGroup;
    ObjectID target;

    friend auto operator<=>(const Entry&, const Entry&) = default;
  };

  // An entry already present stays once.
  void add(const Entry& entry);
  // The (listener, listener group) pairs listening to the target, ordered by listener, then group.
  std::vector<std::pair<ObjectID, std::string>> listeners_of(ObjectID target) const;
  void remove(const Entry& entry);
  // Removes every entry whose listener is the object.
  void remove_by_listener(ObjectID listener);
  // Removes every entry whose target is the object.
  void remove_by_target(ObjectID target);

  int size() const { return static_cast<int>(m_entries.size()); }

private:
  // The whole entry, ordered by listener, group, target (so also by listener).
  std::set<Entry> m_entries;
  // The same entries ordered by target, then listener, then group.
  std::set<std::tuple<ObjectID, ObjectID, std::string>> m_byTarget;
};

} // namespace korv
