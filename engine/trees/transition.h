// Where a moving point first passes between empty and solid space of one collision map.
#pragma once

#include "engine/trees/onion_tree.h"

#include <memory>

namespace korv {

// The kinds of answer of find_first_transition.
enum TransitionKind : int {
  RESULT_EMPTY = 0,              // the whole segment is in empty space
  RESULT_SOLID = 1,              // the whole segment is in solid space
  TRANSITION_EMPTY_TO_SOLID = 2, // starts empty and first enters solid space at the location
  TRANSITION_SOLID_TO_EMPTY = 3, // starts solid and first leaves it at the location
};

// The first change between empty and solid space along a segment, in one map.
struct Transition {
  int kind = RESULT_EMPTY;
  // Null for RESULT_EMPTY and RESULT_SOLID.
  std::shared_ptr<Vector3d> location;
  // The splitter crossed there, shared with the tree and with its normal as stored; null for
  // RESULT_EMPTY and RESULT_SOLID.
  std::shared_ptr<Plane> plane;
};

// The first transition along the segment from source to destination in map mapIndex; throws
// "The onion tree does not contain a map with index " + mapIndex for a map outside the tree. Runs
// every frame for every moving body: the descent allocates nothing, only a transition's location
// is made at the end.
Transition find_first_transition(int mapIndex, const Vector3d& source, const Vector3d& destination,
                                 const std::shared_ptr<OnionTree>& tree);

} // namespace korv
