// An object command: one small thing done to one object, produced by a yoke and executed by the
// level once every yoke has had its turn.
#pragma once

#include "engine/util/object_id.h"
#include "world/objects/interfaces/level_geometry.h"

#include <memory>

namespace korv {

class ObjectManager;

class ObjectCommand {
public:
  explicit ObjectCommand(ObjectID objectID) : m_objectID(objectID) {}
  virtual ~ObjectCommand() = default;

  // The object commanded.
  ObjectID object_id() const { return m_objectID; }

  // Does the command's work with the level's data; the milliseconds are the frame's elapsed time.
  virtual void execute(ObjectManager& objectManager, const OnionPolygons& onionPolygons,
                       const std::shared_ptr<OnionTree>& tree, const std::shared_ptr<NavManager>& navManager,
                       int milliseconds) = 0;

private:
  ObjectID m_objectID;
};

} // namespace korv
