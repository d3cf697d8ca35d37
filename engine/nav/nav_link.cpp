/*
 * Maps the first word of a link line to that type's loader and hands the rest of the line to it as
 * a stream.
 */
#include "engine/nav/nav_link.h"

#include "engine/nav/step_link.h"
#include "engine/nav/walk_link.h"
#include "engine/util/exception.h"

#include <sstream>

namespace korv {

std::map<std::string, NavLinkLoader> make_nav_link_loader_table() {
  // A new link type needs its loader added here; otherwise its lines fail as an unknown type.
  return {{"StepDown", &StepDownLink::load}, {"StepUp", &StepUpLink::load}, {"Walk", &WalkLink::load}};
}

std::shared_ptr<NavLink> load_nav_link(const std::map<std::string, NavLinkLoader>& loaders, const std::string& line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) throw Exception("Bad nav link: " + line);
  const std::string type = line.substr(0, blank);
  const auto loader = loaders.find(type);
  if (loader == loaders.end()) throw Exception("Unknown nav link type: " + type);

  // Only the text after the first blank reaches the loader; for example "Walk 0 1 ..." gives it "0
  // 1 ...".
  std::istringstream values(line.substr(blank + 1));
  std::shared_ptr<NavLink> link = loader->second(values);
  // A value that does not read would otherwise leave a link at the origin.
  if (values.fail()) throw Exception("Bad nav link: " + line);
  return link;
}

} // namespace korv
