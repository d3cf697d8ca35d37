/*
 * Stores and looks up a parsed element's attributes and children; children live in per-name lists
 * kept in insertion order, which the lookups return or check.
 */
#include "engine/xml/xml_element.h"

#include "engine/util/exception.h"

namespace korv {

void XMLElement::add_child(const std::shared_ptr<XMLElement>& child) { m_children[child->name()].push_back(child); }

const std::string& XMLElement::attribute(const std::string& name) const {
  const auto it = m_attributes.find(name);
  if (it == m_attributes.end()) throw Exception("The element does not have an attribute named " + name);
  return it->second;
}

std::vector<std::shared_ptr<XMLElement>> XMLElement::find_children(const std::string& name) const {
  const auto it = m_children.find(name);
  if (it == m_children.end()) return {};
  return it->second;
}

std::shared_ptr<XMLElement> XMLElement::find_unique_child(const std::string& name) const {
  const auto it = m_children.find(name);
  if (it == m_children.end()) throw Exception("The element has no child named " + name);
  if (it->second.size() > 1) throw Exception("The element has more than one child named " + name);
  // The list is never empty here, since a name enters the map only through add_child, which pushes
  // a child at once.
  return it->second.front();
}

} // namespace korv
