// The auxiliary data of onion-tree portals: the two leaves a portal joins and the maps in which it
// can be passed.
#pragma once

#include <istream>
#include <ostream>
#include <set>

namespace korv {

// Leaves and map sets of one portal of the onion tree.
struct OnionPortalInfo {
  // The leaf behind the portal, -1 until known.
  int fromLeaf = -1;
  // The leaf in front of the portal, -1 until known.
  int toLeaf = -1;
  // The maps in which the leaf behind is empty (filled by the portal generator, never stored).
  std::set<int> fromMaps;
  // The maps in which the leaf in front is empty (filled by the portal generator, never stored).
  std::set<int> toMaps;
  // The maps in which the portal can be passed.
  std::set<int> maps;

  bool operator==(const OnionPortalInfo&) const = default;
};

// "[ fromLeaf toLeaf { m1 m2 ... } ]", the maps ascending; fromMaps and toMaps are not written.
std::ostream& operator<<(std::ostream& os, const OnionPortalInfo& info);

// Reads a word, fromLeaf, toLeaf, a word, then map indices up to the word "}", then a word, skipping
// white space whatever the stream's setting (its format flags are restored). A map index that is
// not an integer throws "One of the map indices was not an integer"; text that ends before "}"
// fails the stream. fromMaps and toMaps are left empty.
std::istream& operator>>(std::istream& is, OnionPortalInfo& info);

} // namespace korv
