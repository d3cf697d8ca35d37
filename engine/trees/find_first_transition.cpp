/*
 * Finds where a segment first passes between empty and solid space in one collision map. descend
 * recurses over the onion tree: a leaf yields a whole result from its solidity bit. A branch sends
 * the segment to one side, tests both sides when the segment lies in the splitter, or splits it at
 * the splitter and joins the halves.
 */
#include "engine/trees/transition.h"

#include "engine/math/geom_tests.h"

namespace korv {

namespace {

// A transition while the descent runs: the location by value and the plane as the branch's own
// pointer, so that nothing is allocated or reference-counted on the way.
struct Crossing {
  int kind;
  Vector3d location;
  // Points into the branch that owns the splitter, so it is valid only while the tree lives.
  const std::shared_ptr<Plane>* plane;
};

bool is_transition(int kind) { return kind == TRANSITION_EMPTY_TO_SOLID || kind == TRANSITION_SOLID_TO_EMPTY; }

Crossing whole(int kind) { return Crossing{kind, Vector3d(), nullptr}; }

Crossing descend(const OnionNode* node, std::size_t map, const Vector3d& p, const Vector3d& q);

// A segment lying in the splitter is tested on both sides.
Crossing combine_coplanar(const Crossing& l, const Crossing& r, const Vector3d& p) {
  // With differing kinds, a transition on either side wins, left first, and a solid side against
  // an empty side gives empty; equal transition kinds keep the one whose location lies nearer p.
  if (l.kind != r.kind) {
    if (is_transition(l.kind)) return l;
    if (is_transition(r.kind)) return r;
    return whole(RESULT_EMPTY);
  }
  if (!is_transition(l.kind)) return l;
  const Vector3d dl = l.location - p;
  const Vector3d dr = r.location - p;
  return (dl * dl < dr * dr) ? l : r;
}

// The near half (p to x) was a whole result a; b is the far half's result from x to q.
Crossing combine_straddle(const Crossing& a, const Crossing& b, const Vector3d& x,
                          const std::shared_ptr<Plane>* splitter) {
  // a is never a transition here, since descend returns one at once. Example: near half empty and
  // far half leaving solid at some y gives entering solid at x, because the segment meets solid
  // first at the splitter.
  const bool nearSolid = a.kind == RESULT_SOLID;
  switch (b.kind) {
  case RESULT_EMPTY:
    return nearSolid ? Crossing{TRANSITION_SOLID_TO_EMPTY, x, splitter} : whole(RESULT_EMPTY);
  case RESULT_SOLID:
    return nearSolid ? whole(RESULT_SOLID) : Crossing{TRANSITION_EMPTY_TO_SOLID, x, splitter};
  case TRANSITION_EMPTY_TO_SOLID:
    return nearSolid ? Crossing{TRANSITION_SOLID_TO_EMPTY, x, splitter} : b;
  default: // TRANSITION_SOLID_TO_EMPTY
    return nearSolid ? b : Crossing{TRANSITION_EMPTY_TO_SOLID, x, splitter};
  }
}

Crossing descend(const OnionNode* node, std::size_t map, const Vector3d& p, const Vector3d& q) {
  const OnionBranch* branch = node->as_branch();
  // The bit is read unchecked: find_first_transition has checked map against map_count, and the
  // OnionTree constructor gives each leaf one bit per map.
  if (!branch) return whole(node->as_leaf()->solidity()[map] ? RESULT_SOLID : RESULT_EMPTY);

  const Plane& splitter = *branch->splitter();
  PlaneClassification cp, cq;
  switch (classify_linesegment_against_plane(p, q, splitter, cp, cq)) {
  case CP_BACK:
    return descend(branch->right().get(), map, p, q);
  case CP_FRONT:
    return descend(branch->left().get(), map, p, q);
  case CP_COPLANAR: {
    const Crossing l = descend(branch->left().get(), map, p, q);
    const Crossing r = descend(branch->right().get(), map, p, q);
    return combine_coplanar(l, r, p);
  }
  default: {
    const Vector3d x = determine_linesegment_plane_intersection(p, q, splitter, false).point;
    const bool sourceInFront = cp == CP_FRONT;
    const OnionNode* nearChild = sourceInFront ? branch->left().get() : branch->right().get();
    const OnionNode* farChild = sourceInFront ? branch->right().get() : branch->left().get();
    const Crossing a = descend(nearChild, map, p, x);
    // A transition on the near half comes first along the segment, so the far half is not visited
    // at all.
    if (is_transition(a.kind)) return a;
    return combine_straddle(a, descend(farChild, map, x, q), x, &branch->splitter());
  }
  }
}

} // namespace

Transition find_first_transition(int mapIndex, const Vector3d& source, const Vector3d& destination,
                                 const std::shared_ptr<OnionTree>& tree) {
  if (mapIndex < 0 || mapIndex >= tree->map_count()) {
    throw Exception("The onion tree does not contain a map with index " + std::to_string(mapIndex));
  }
  const Crossing crossing = descend(tree->root().get(), static_cast<std::size_t>(mapIndex), source, destination);
  Transition result;
  result.kind = crossing.kind;
  if (is_transition(crossing.kind)) {
    result.location = std::make_shared<Vector3d>(crossing.location);
    result.plane = *crossing.plane;
  }
  return result;
}

} // namespace korv
