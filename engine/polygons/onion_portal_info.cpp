/*
 * Writes and reads the bracketed form of an onion portal's leaves and map set. Reading builds into
 * locals and copies them into info only after "}" and the closing word are read. A truncated or
 * failed read therefore leaves info unchanged. Repeated map indices collapse into one set member.
 */
#include "engine/polygons/onion_portal_info.h"

#include "engine/util/exception.h"
#include "engine/util/number_conversion.h"

#include <string>
#include <utility>

namespace korv {

std::ostream& operator<<(std::ostream& os, const OnionPortalInfo& info) {
  os << "[ " << info.fromLeaf << ' ' << info.toLeaf << ' ' << "{ ";
  for (const int map : info.maps)
    os << map << ' ';
  return os << "}"
            << " ]";
}

std::istream& operator>>(std::istream& is, OnionPortalInfo& info) {
  const std::ios_base::fmtflags flags = is.flags();
  is >> std::skipws;
  std::string word;
  int fromLeaf = 0;
  int toLeaf = 0;
  std::set<int> maps;
  is >> word >> fromLeaf >> toLeaf >> word;
  // A failed stream ends the list as well as "}" does: truncated text must not loop for ever.
  bool closed = false;
  while (is >> word) {
    if (word == "}") {
      closed = true;
      break;
    }
    const std::optional<int> map = parse_whole_number<int>(word);
    if (!map) {
      // The flags are restored before throwing, so the caller's stream keeps its setting.
      is.flags(flags);
      throw Exception("One of the map indices was not an integer");
    }
    maps.insert(*map);
  }
  // The word after "}" must still be readable; otherwise info is not touched and the stream stays
  // failed.
  if (closed && is >> word) {
    info.fromLeaf = fromLeaf;
    info.toLeaf = toLeaf;
    // These sets are not in the text, so they are emptied instead of kept from an earlier value.
    info.fromMaps.clear();
    info.toMaps.clear();
    info.maps = std::move(maps);
  }
  is.flags(flags);
  return is;
}

} // namespace korv
