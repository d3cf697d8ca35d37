// The auxiliary data of collision polygons: the onion-tree map a polygon belongs to and whether it
// can be walked on.
#pragma once

#include <istream>
#include <ostream>

namespace korv {

// Map membership and walkability of one collision polygon.
struct ColPolyAuxData {
  // The bounds map of the onion tree, -1 while the polygon belongs to none.
  int mapIndex = -1;
  // Whether the slope can be walked on; walkable polygons become navigation polygons.
  bool walkable = false;

  ColPolyAuxData() = default;
  ColPolyAuxData(int mapIndex_, bool walkable_) : mapIndex(mapIndex_), walkable(walkable_) {}

  bool operator==(const ColPolyAuxData&) const = default;
};

// "[ mapIndex walkable ]" with walkable as 0 or 1.
std::ostream& operator<<(std::ostream& os, const ColPolyAuxData& data);

// Reads a word, mapIndex, walkable (0 or 1, else the stream fails) and a word, skipping white space
// between them whatever the stream's setting; the stream's format flags are restored.
std::istream& operator>>(std::istream& is, ColPolyAuxData& data);

} // namespace korv
