/*
 * Walks one object to its goal along nav links. The first active frame plans once, keeping the
 * mesh's links and a list of link indices. Each later frame drops reached or passed links from the
 * front of that list, then heads for the next link's source, or for the goal when none are left.
 * It records each frame's target and direction so that passed can tell on the next frame whether
 * the object overshot. Arriving, or failing to plan, sets a final state, after which no commands
 * are produced.
 */
#include "world/yokes/parvus_goto_position_yoke.h"

#include "engine/bounds/bounds_manager.h"
#include "engine/nav/find_nav_polygon.h"
#include "engine/nav/nav_manager.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"
#include "world/yokes/object_commands.h"
#include "world/yokes/route_planning.h"

namespace korv {
namespace {

// How near a point counts as reached.
constexpr double ARRIVAL_DISTANCE = 0.1;

} // namespace

ParvusGotoPositionYoke::ParvusGotoPositionYoke(ObjectID objectID, ObjectManager* objectManager, const Vector3d& goal)
    : m_objectID(objectID), m_objectManager(objectManager), m_goal(goal) {}

std::vector<std::shared_ptr<ObjectCommand>>
ParvusGotoPositionYoke::generate_commands(const InputState&, const OnionPolygons& onionPolygons,
                                          const std::shared_ptr<OnionTree>& tree,
                                          const std::shared_ptr<NavManager>& navManager) {
  // Once the state is final the yoke never starts again.
  if (state() != STATE_ACTIVE) return {};
  const auto simulation = required_component<ICmpSimulation>(*m_objectManager, m_objectID);
  const Vector3d p = simulation->position();

  // m_path stays null until plan succeeds. A failed plan therefore sets FAILED, and is not retried
  // because the state is no longer active.
  if (!m_path && !plan(p, onionPolygons, tree, navManager)) {
    set_state(STATE_FAILED);
    return {};
  }

  // Links whose start or end the object has reached (or gone past) are done.
  std::optional<Vector3d> direction;
  int target = GOAL_TARGET;
  while (!m_path->empty()) {
    const int link = m_path->front();
    const Vector3d source = m_links.at(static_cast<std::size_t>(link))->source_position();
    const Vector3d destination = m_links.at(static_cast<std::size_t>(link))->dest_position();
    const Vector3d toSource = source - p;
    // A link is done when the object is within 0.1 of its source or its destination, or has gone
    // past its source. Reaching the destination alone is enough to drop it.
    if (toSource.length() < ARRIVAL_DISTANCE || distance(p, destination) < ARRIVAL_DISTANCE || passed(link, toSource)) {
      m_path->pop_front();
      continue;
    }
    // Heads for the source of the first link that is not done yet.
    direction = toSource;
    target = link;
    break;
  }
  if (!direction) {
    const Vector3d toGoal = m_goal - p;
    // A long frame can carry the object past the goal without coming within reach of it; turning
    // round would only carry it past again.
    if (toGoal.length() < ARRIVAL_DISTANCE || passed(GOAL_TARGET, toGoal)) {
      set_state(STATE_ARRIVED);
      return {};
    }
    direction = toGoal;
  }
  // Both branches guarantee a length of at least 0.1 here, so the vector being normalised is never
  // zero.
  direction->normalize();
  // Remembered so that passed can compare this frame's heading with the next frame's.
  m_lastTarget = target;
  m_lastDirection = direction;
  // Walk and look share one direction, so the object faces the way it walks.
  return {std::make_shared<CmdBipedWalk>(m_objectID, *direction),
          std::make_shared<CmdBipedSetLook>(m_objectID, *direction)};
}

bool ParvusGotoPositionYoke::plan(const Vector3d& position, const OnionPolygons& onionPolygons,
                                  const std::shared_ptr<OnionTree>& tree,
                                  const std::shared_ptr<NavManager>& navManager) {
  const auto movement = required_component<ICmpMovement>(*m_objectManager, m_objectID);
  const auto simulation = required_component<ICmpSimulation>(*m_objectManager, m_objectID);
  const int mapIndex = bounds_index(bounds_manager_of(*m_objectManager), *simulation);
  const std::shared_ptr<NavDataset> dataset = navManager->dataset(mapIndex);
  const std::shared_ptr<NavMesh>& mesh = dataset->nav_mesh();

  // The start search is seeded with the object's current nav polygon; the goal search below has no
  // seed (-1).
  const int start = find_nav_polygon(movement->cur_nav_poly_index(), position, onionPolygons, tree, mesh);
  if (start == -1) return false;
  const int goal = find_nav_polygon(-1, m_goal, onionPolygons, tree, mesh);
  if (goal == -1) return false;

  // Keeps the mesh's links so that the path's link indices can be resolved on later frames.
  m_links = mesh->links();
  auto path = std::make_shared<std::list<int>>();
  // When start and goal share a polygon, choose_path succeeds with an empty path and the object
  // walks straight to the goal.
  if (!choose_path(goal, start, *dataset, position, m_goal, *path)) return false;
  m_path = path;
  return true;
}

bool ParvusGotoPositionYoke::passed(int target, const Vector3d& toTarget) const {
  // Example: last frame walked (1, 0, 0) towards link 4, whose source now lies at (-0.3, 0, 0)
  // from the object. The dot product is -0.3 < 0, so the link is passed. A different target, or no
  // previous direction, never counts as passed.
  return m_lastDirection && m_lastTarget == target && dot(*m_lastDirection, toTarget) < 0;
}

} // namespace korv
