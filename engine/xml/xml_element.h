// The elements of a parsed XML file, with the lookups the data readers use.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace korv {

// One element: its name, its attributes (a repeated attribute keeps its last value) and its
// children grouped by name in document order. A parent owns its children.
class XMLElement {
public:
  explicit XMLElement(const std::string& name) : m_name(name) {}

  const std::string& name() const { return m_name; }

  // Appends the child after the earlier children of its name.
  void add_child(const std::shared_ptr<XMLElement>& child);

  // Sets the attribute, replacing an earlier value.
  void set_attribute(const std::string& name, const std::string& value) { m_attributes[name] = value; }

  // The value; throws "The element does not have an attribute named " + name.
  const std::string& attribute(const std::string& name) const;
  bool has_attribute(const std::string& name) const { return m_attributes.count(name) != 0; }

  // The children of that name in document order; empty when there is none.
  std::vector<std::shared_ptr<XMLElement>> find_children(const std::string& name) const;

  // The one child of that name; throws "The element has no child named " + name or "The element
  // has more than one child named " + name.
  std::shared_ptr<XMLElement> find_unique_child(const std::string& name) const;
  bool has_child(const std::string& name) const { return m_children.count(name) != 0; }

private:
  std::string m_name;
  std::map<std::string, std::string> m_attributes;
  std::map<std::string, std::vector<std::shared_ptr<XMLElement>>> m_children;
};

} // namespace korv
