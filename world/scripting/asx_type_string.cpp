/*
 * Joins the parts of a type declaration into its script text.
 */
#include "world/scripting/asx_type_string.h"

std::string ASXSimpleTypeString::declaration() const {
  std::string text;
  if (!m_prefix.empty()) text = m_prefix + " ";
  text += type_string();
  if (!m_suffix.empty()) text += " " + m_suffix;
  if (!m_name.empty()) text += " " + m_name;
  return text;
}
