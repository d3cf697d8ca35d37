// The player's yoke: turns the keys and mouse buttons bound in the profile's binding file, and the
// mouse motion, into the commands of the player's biped.
#pragma once

#include "engine/util/object_id.h"
#include "world/input/input_binding.h"
#include "world/yokes/iyoke.h"

#include <memory>
#include <vector>

namespace korv {

class ObjectManager;

class UserBipedYoke : public IYoke {
public:
  // Loads "binding.xml" of the configured profile (configuration option "profile") from the
  // profiles directory; the binding file's errors pass through.
  UserBipedYoke(ObjectID objectID, ObjectManager* objectManager);
  // With a binding already loaded.
  UserBipedYoke(ObjectID objectID, ObjectManager* objectManager, std::shared_ptr<InputBinding> binding);

  const std::shared_ptr<InputBinding>& binding() const { return m_binding; }

  // In order: a walk (Walk held) or run in the direction of the movement actions, relative to the
  // horizontal look; a turn by the mouse motion; a posture change; a jump; a use of the active
  // item. Crouch and Jump are consumed in the input state, so that holding them acts once.
  std::vector<std::shared_ptr<ObjectCommand>> generate_commands(const InputState& input,
                                                                const OnionPolygons& onionPolygons,
                                                                const std::shared_ptr<OnionTree>& tree,
                                                                const std::shared_ptr<NavManager>& navManager) override;

private:
  ObjectID m_objectID;
  ObjectManager* m_objectManager;
  std::shared_ptr<InputBinding> m_binding;
};

} // namespace korv
