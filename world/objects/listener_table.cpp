/*
 * Each entry is held twice: once in a set ordered by listener and once in a set ordered by target.
 * This makes removal by either object a walk over one contiguous range. Every change here updates
 * both sets.
 */
#include "world/objects/listener_table.h"

#include <limits>

namespace korv {

void ListenerTable::add(const Entry& entry) {
  m_entries.insert(entry);
  m_byTarget.emplace(entry.target, entry.listener, entry.listenerGroup);
}

std::vector<std::pair<ObjectID, std::string>> ListenerTable::listeners_of(ObjectID target) const {
  std::vector<std::pair<ObjectID, std::string>> listeners;
  // Pairing the target with the smallest possible listener makes lower_bound land on or before the
  // target's first tuple.
  for (auto it = m_byTarget.lower_bound({target, ObjectID(std::numeric_limits<int>::min()), std::string()});
       it != m_byTarget.end() && std::get<0>(*it) == target; ++it) {
    listeners.emplace_back(std::get<1>(*it), std::get<2>(*it));
  }
  return listeners;
}

void ListenerTable::remove(const Entry& entry) {
  m_entries.erase(entry);
  m_byTarget.erase({entry.target, entry.listener, entry.listenerGroup});
}

void ListenerTable::remove_by_listener(ObjectID listener) {
  // This key sorts no later than any real entry of the listener, so the loop starts at the
  // listener's first entry.
  auto it = m_entries.lower_bound(Entry{listener, std::string(), ObjectID(std::numeric_limits<int>::min())});
  while (it != m_entries.end() && it->listener == listener) {
    m_byTarget.erase({it->target, it->listener, it->listenerGroup});
    it = m_entries.erase(it);
  }
}

void ListenerTable::remove_by_target(ObjectID target) {
  auto it = m_byTarget.lower_bound({target, ObjectID(std::numeric_limits<int>::min()), std::string()});
  while (it != m_byTarget.end() && std::get<0>(*it) == target) {
    // The matching whole entry is erased from the other set by value before the iterator moves
    // past this tuple.
    m_entries.erase(Entry{std::get<1>(*it), std::get<2>(*it), target});
    it = m_byTarget.erase(it);
  }
}

} // namespace korv
