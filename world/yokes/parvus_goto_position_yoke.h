// The yoke that walks one object to a goal position along the cheapest route of nav links.
#pragma once

#include "engine/math/vector3.h"
#include "engine/nav/nav_link.h"
#include "engine/util/object_id.h"
#include "world/yokes/iyoke.h"

#include <list>
#include <memory>
#include <optional>
#include <vector>

namespace korv {

class ObjectManager;

// Plans a route on its first frame, then each frame walks (and looks) towards the next link of the
// route and finally towards the goal. Its state is 0 while walking, 1 when no route was found and 2
// on arrival; both ends are final. The goal must lie on a nav polygon of the object's map (within
// 0.001 of the polygon's plane, at the height of the object's centre), or planning fails.
class ParvusGotoPositionYoke : public IYoke {
public:
  static constexpr int STATE_ACTIVE = 0;
  static constexpr int STATE_FAILED = 1;
  static constexpr int STATE_ARRIVED = 2;

  ParvusGotoPositionYoke(ObjectID objectID, ObjectManager* objectManager, const Vector3d& goal);

  const Vector3d& goal() const { return m_goal; }
  ObjectID object_id() const { return m_objectID; }

  // A walk command and a look command in the same unit direction while active; none otherwise.
  std::vector<std::shared_ptr<ObjectCommand>> generate_commands(const InputState& input,
                                                                const OnionPolygons& onionPolygons,
                                                                const std::shared_ptr<OnionTree>& tree,
                                                                const std::shared_ptr<NavManager>& navManager) override;

private:
  // Chooses the route from the object's nav polygon to the goal's; false (and failed) when there is
  // none.
  bool plan(const Vector3d& position, const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
            const std::shared_ptr<NavManager>& navManager);
  // Whether the object went past the point it was heading for last frame: the way to the same
  // target now points against the way it walked.
  bool passed(int target, const Vector3d& toTarget) const;

  // The target of a frame when no links are left.
  static constexpr int GOAL_TARGET = -1;

  ObjectID m_objectID;
  ObjectManager* m_objectManager;
  Vector3d m_goal;
  std::vector<std::shared_ptr<NavLink>> m_links;
  std::shared_ptr<std::list<int>> m_path;
  // What the last active frame headed for (a link index or GOAL_TARGET) and in which direction.
  int m_lastTarget = GOAL_TARGET;
  std::optional<Vector3d> m_lastDirection;
};

} // namespace korv
