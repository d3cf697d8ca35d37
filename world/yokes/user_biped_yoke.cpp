/*
 * Builds the player biped's commands for each frame from the input state, using an input binding
 * held by shared pointer. The two-argument constructor delegates to the three-argument one and
 * passes it the binding loaded from the configured profile. generate_commands reads the biped's
 * orientation component through the object manager and derives horizontal forward and right axes
 * from it. It then emits movement, turn, posture, jump and item commands in that order.
 */
#include "world/yokes/user_biped_yoke.h"

#include "engine/util/properties.h"
#include "engine/util/resource_directories.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"
#include "world/yokes/object_commands.h"

#include <string>
#include <utility>

namespace korv {
namespace {

// The binding path is the profile name joined under the profiles directory, plus binding.xml;
// nothing here catches load failures.
std::shared_ptr<InputBinding> load_profile_binding() {
  const std::string& profile = configuration_options().get_actual<std::string>("profile");
  const auto profileDirectory = join_resource_name(determine_profiles_directory(), profile);
  return load_input_binding((profileDirectory / "binding.xml").string());
}

} // namespace

UserBipedYoke::UserBipedYoke(ObjectID objectID, ObjectManager* objectManager)
    : UserBipedYoke(objectID, objectManager, load_profile_binding()) {}

UserBipedYoke::UserBipedYoke(ObjectID objectID, ObjectManager* objectManager, std::shared_ptr<InputBinding> binding)
    : m_objectID(objectID), m_objectManager(objectManager), m_binding(std::move(binding)) {}

std::vector<std::shared_ptr<ObjectCommand>> UserBipedYoke::generate_commands(const InputState& input,
                                                                             const OnionPolygons&,
                                                                             const std::shared_ptr<OnionTree>&,
                                                                             const std::shared_ptr<NavManager>&) {
  std::vector<std::shared_ptr<ObjectCommand>> commands;
  const auto orientation = required_component<ICmpOrientation>(*m_objectManager, m_objectID);
  const Vector3d& n = orientation->nuv_axes()->n();
  // Zeroing z keeps movement horizontal whatever the look pitch; for example, n=(0.6,0,0.8) gives
  // forward (1,0,0) after normalizing.
  Vector3d forward(n.x, n.y, 0);
  forward.normalize();
  // For forward (1,0,0), the cross product with (0,0,1) is (0,-1,0).
  Vector3d right = cross(forward, Vector3d(0, 0, 1));
  right.normalize();

  const InputBinding& binding = *m_binding;
  Vector3d d;
  if (binding.down(InputAction::MoveForward, input)) d += forward;
  if (binding.down(InputAction::MoveBackward, input)) d -= forward;
  if (binding.down(InputAction::StrafeRight, input)) d += right;
  if (binding.down(InputAction::StrafeLeft, input)) d -= right;
  // Opposite keys cancel, so holding forward and backward gives zero and no move command. Forward
  // plus right has length √2 and is normalized to unit length, so diagonal movement is no faster.
  if (d.length() >= 1e-10) {
    d.normalize();
    if (binding.down(InputAction::Walk, input)) {
      commands.push_back(std::make_shared<CmdBipedWalk>(m_objectID, d));
    } else {
      commands.push_back(std::make_shared<CmdBipedRun>(m_objectID, d));
    }
  }

  if (input.mouse_motion_x() != 0 || input.mouse_motion_y() != 0) {
    commands.push_back(std::make_shared<CmdBipedTurn>(m_objectID, input.mouse_motion_x(), input.mouse_motion_y()));
  }

  // Consuming a press is the one change a yoke makes to the input. The state handed in is the
  // level's own (never a const object); later readers in the frame see the press gone.
  auto& consumable = const_cast<InputState&>(input);
  if (binding.down(InputAction::Crouch, input)) {
    commands.push_back(std::make_shared<CmdBipedChangePosture>(m_objectID));
    binding.inputter(InputAction::Crouch)->release(consumable);
  }
  if (binding.down(InputAction::Jump, input)) {
    // d is the unit move direction, or the zero vector when no move key is held or opposite keys
    // cancel.
    commands.push_back(std::make_shared<CmdBipedJump>(m_objectID, d));
    binding.inputter(InputAction::Jump)->release(consumable);
  }
  if (binding.down(InputAction::UseItem, input)) commands.push_back(std::make_shared<CmdUseActiveItem>(m_objectID));
  return commands;
}

} // namespace korv
