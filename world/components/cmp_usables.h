// Items that their holder uses: the common base with its usable group and named hotspots (points
// on the item's model whose place and direction the model's renderer stores as it animates), a
// weapon that fires projectiles from its hotspots, and a usable that names a script.
#pragma once

#include "engine/math/vector3.h"
#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_activatable.h"
#include "world/objects/messages.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korv {

// The hotspots and group shared by every usable; use is left to the concrete usables.
class CmpUsable : public virtual ICmpUsable {
public:
  CmpUsable(std::string usableGroup, std::vector<std::string> hotspots);

  // Requires a ModelRender component, which stores the hotspots.
  void check_dependencies() override;

  const std::vector<std::string>& hotspots() const override { return m_hotspots; }
  // Both throw "No such hotspot: " + name for a name outside the hotspot list.
  void set_hotspot_orientation(const std::string& name, const Vector3d& orientation) override;
  void set_hotspot_position(const std::string& name, const Vector3d& position) override;
  std::string usable_group() const override { return m_usableGroup; }

  // Empty until the hotspot's value is stored; the same message for an unknown name.
  std::optional<Vector3d> hotspot_orientation(const std::string& name) const;
  std::optional<Vector3d> hotspot_position(const std::string& name) const;

private:
  void check_hotspot(const std::string& name) const;

  std::string m_usableGroup;
  std::vector<std::string> m_hotspots;
  std::map<std::string, Vector3d> m_hotspotOrientations;
  std::map<std::string, Vector3d> m_hotspotPositions;
};

// A weapon that fires one projectile per hotspot, made from the archetype named by its ammunition
// type, and spends one unit of that ammunition from its owner's inventory per use; after a shot it
// waits its firing interval.
class CmpProjectileWeaponUsable : public ICmpAmmoNeedingUsable,
                                  public CmpUsable,
                                  public MessageHandler<MsgTimeElapsed> {
public:
  CmpProjectileWeaponUsable(std::string usableGroup, std::vector<std::string> hotspots, std::string ammoType,
                            int firingInterval, double muzzleSpeed, int timeTillCanFire);

  // The loader of type "ProjectileWeaponUsable": reads "MuzzleSpeed", "TimeTillCanFire",
  // "FiringInterval", "Hotspots", "Group" and "AmmoType", in that order.
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  std::string own_type() const override { return "ProjectileWeaponUsable"; }
  // The loader's properties, "TimeTillCanFire" holding the present delay.
  Properties save() const override;
  // The usable's check, then an Ownable component.
  void check_dependencies() override;

  const std::string& ammo_type() const override { return m_ammoType; }
  int time_till_can_fire() const { return m_timeTillCanFire; }

  // Fires when ready and the owner holds ammunition. Throws "Can't use a projectile weapon when
  // it's not owned" and "The firer must have an inventory component".
  void use() override;

  // Counts the delay down, never below 0.
  void process(const MsgTimeElapsed& message) override;

private:
  std::string m_ammoType;
  int m_firingInterval;
  double m_muzzleSpeed;
  int m_timeTillCanFire;
};

// A usable that names a script; using it does nothing.
class CmpScriptedUsable : public CmpUsable {
public:
  CmpScriptedUsable(std::string usableGroup, std::vector<std::string> hotspots, std::string script);

  // The loader of type "ScriptedUsable": reads "Script", "Hotspots", "Group", in that order.
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  std::string own_type() const override { return "ScriptedUsable"; }
  // "Group", "Hotspots" and "Script".
  Properties save() const override;

  const std::string& script() const { return m_script; }
  void use() override {}

private:
  std::string m_script;
};

} // namespace korv
