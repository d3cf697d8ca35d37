// The object commands of bipeds: walking and running, turning and setting the look, changing
// posture, jumping, and using the active item of the inventory.
#pragma once

#include "engine/math/vector3.h"
#include "engine/util/object_id.h"
#include "world/yokes/object_command.h"

namespace korv {

class ICmpBipedAnimChooser;
class ICmpMovement;

// A move in a direction at a speed the concrete command takes from the movement component; the
// object's biped animation chooser (when it has one) is told the gait.
class CmdBipedMove : public ObjectCommand {
public:
  CmdBipedMove(ObjectID objectID, const Vector3d& direction) : ObjectCommand(objectID), m_direction(direction) {}

  const Vector3d& direction() const { return m_direction; }

  void execute(ObjectManager& objectManager, const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
               const std::shared_ptr<NavManager>& navManager, int milliseconds) override;

  virtual double speed(const ICmpMovement& movement) const = 0;
  virtual void set_anim_flag(ICmpBipedAnimChooser& animChooser) const = 0;

private:
  Vector3d m_direction;
};

// A move at the walk speed.
class CmdBipedWalk : public CmdBipedMove {
public:
  using CmdBipedMove::CmdBipedMove;

  double speed(const ICmpMovement& movement) const override;
  void set_anim_flag(ICmpBipedAnimChooser& animChooser) const override;
};

// A move at the run speed.
class CmdBipedRun : public CmdBipedMove {
public:
  using CmdBipedMove::CmdBipedMove;

  double speed(const ICmpMovement& movement) const override;
  void set_anim_flag(ICmpBipedAnimChooser& animChooser) const override;
};

// Turns the view by a mouse motion: 15 degrees per second per pixel, x about the vertical (to the
// right for positive x), then y about the frame's side axis.
class CmdBipedTurn : public ObjectCommand {
public:
  CmdBipedTurn(ObjectID objectID, int dx, int dy) : ObjectCommand(objectID), m_dx(dx), m_dy(dy) {}

  int dx() const { return m_dx; }
  int dy() const { return m_dy; }

  void execute(ObjectManager& objectManager, const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
               const std::shared_ptr<NavManager>& navManager, int milliseconds) override;

private:
  int m_dx;
  int m_dy;
};

// Sets the look direction of the object's orientation.
class CmdBipedSetLook : public ObjectCommand {
public:
  CmdBipedSetLook(ObjectID objectID, const Vector3d& look) : ObjectCommand(objectID), m_look(look) {}

  const Vector3d& look() const { return m_look; }

  void execute(ObjectManager& objectManager, const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
               const std::shared_ptr<NavManager>& navManager, int milliseconds) override;

private:
  Vector3d m_look;
};

// Toggles between "stand" and "crouch" (any other posture changes to "stand"), keeping the feet
// where they are, when the new bounds are in open space and no link crossing is under way.
class CmdBipedChangePosture : public ObjectCommand {
public:
  using ObjectCommand::ObjectCommand;

  void execute(ObjectManager& objectManager, const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
               const std::shared_ptr<NavManager>& navManager, int milliseconds) override;
};

// Jumps (velocity direction / 3 + (0, 0, 3)) when the object stands on the nav mesh of its map.
class CmdBipedJump : public ObjectCommand {
public:
  CmdBipedJump(ObjectID objectID, const Vector3d& direction) : ObjectCommand(objectID), m_direction(direction) {}

  const Vector3d& direction() const { return m_direction; }

  void execute(ObjectManager& objectManager, const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
               const std::shared_ptr<NavManager>& navManager, int milliseconds) override;

private:
  Vector3d m_direction;
};

// Uses the active item of the object's inventory; nothing happens without an inventory, an active
// item or a usable component on it.
class CmdUseActiveItem : public ObjectCommand {
public:
  using ObjectCommand::ObjectCommand;

  void execute(ObjectManager& objectManager, const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
               const std::shared_ptr<NavManager>& navManager, int milliseconds) override;
};

} // namespace korv
