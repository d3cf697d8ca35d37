/*
 * CmpUsable holds a usable group and a list of hotspot names, with a position and an orientation
 * per hotspot that are set while running; every hotspot accessor rejects names outside the list.
 * CmpProjectileWeaponUsable fires when its cooldown is 0 and its owner's inventory holds ammo: it
 * queues one projectile per hotspot that has both vectors, uses one unit of ammo and restarts the
 * cooldown. MsgTimeElapsed counts the cooldown down. CmpScriptedUsable only stores a script name
 * and saves it.
 */
#include "world/components/cmp_usables.h"

#include "engine/util/exception.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/object_lookup.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_spec.h"

#include <algorithm>
#include <utility>

namespace korv {

CmpUsable::CmpUsable(std::string usableGroup, std::vector<std::string> hotspots)
    : m_usableGroup(std::move(usableGroup)), m_hotspots(std::move(hotspots)) {}

void CmpUsable::check_dependencies() { check_dependency<ICmpModelRender>(); }

// A linear search of the declared names; a name listed twice is accepted.
void CmpUsable::check_hotspot(const std::string& name) const {
  if (std::find(m_hotspots.begin(), m_hotspots.end(), name) == m_hotspots.end()) {
    throw Exception("No such hotspot: " + name);
  }
}

void CmpUsable::set_hotspot_orientation(const std::string& name, const Vector3d& orientation) {
  check_hotspot(name);
  m_hotspotOrientations[name] = orientation;
}

void CmpUsable::set_hotspot_position(const std::string& name, const Vector3d& position) {
  check_hotspot(name);
  m_hotspotPositions[name] = position;
}

namespace {

// Gives nullopt for a declared hotspot whose vector was never set.
std::optional<Vector3d> find_vector(const std::map<std::string, Vector3d>& vectors, const std::string& name) {
  const auto it = vectors.find(name);
  if (it == vectors.end()) return std::nullopt;
  return it->second;
}

} // namespace

// An undeclared name throws, while a declared but unset one gives nullopt.
std::optional<Vector3d> CmpUsable::hotspot_orientation(const std::string& name) const {
  check_hotspot(name);
  return find_vector(m_hotspotOrientations, name);
}

std::optional<Vector3d> CmpUsable::hotspot_position(const std::string& name) const {
  check_hotspot(name);
  return find_vector(m_hotspotPositions, name);
}

CmpProjectileWeaponUsable::CmpProjectileWeaponUsable(std::string usableGroup, std::vector<std::string> hotspots,
                                                     std::string ammoType, int firingInterval, double muzzleSpeed,
                                                     int timeTillCanFire)
    : CmpUsable(std::move(usableGroup), std::move(hotspots)), m_ammoType(std::move(ammoType)),
      m_firingInterval(firingInterval), m_muzzleSpeed(muzzleSpeed), m_timeTillCanFire(timeTillCanFire) {}

// Properties are read in this order, so the first one missing here is the one reported.
std::shared_ptr<IObjectComponent> CmpProjectileWeaponUsable::load(const Properties& properties) {
  const double muzzleSpeed = properties.get_actual<double>("MuzzleSpeed");
  const int timeTillCanFire = properties.get_actual<int>("TimeTillCanFire");
  const int firingInterval = properties.get_actual<int>("FiringInterval");
  const auto& hotspots = properties.get_actual<std::vector<std::string>>("Hotspots");
  const std::string& group = properties.get_actual<std::string>("Group");
  const std::string& ammoType = properties.get_actual<std::string>("AmmoType");
  return std::make_shared<CmpProjectileWeaponUsable>(group, hotspots, ammoType, firingInterval, muzzleSpeed,
                                                     timeTillCanFire);
}

Properties CmpProjectileWeaponUsable::save() const {
  Properties properties;
  properties.set("AmmoType", m_ammoType);
  properties.set("FiringInterval", m_firingInterval);
  properties.set("Group", usable_group());
  properties.set("Hotspots", hotspots());
  properties.set("MuzzleSpeed", m_muzzleSpeed);
  properties.set("TimeTillCanFire", m_timeTillCanFire);
  return properties;
}

void CmpProjectileWeaponUsable::check_dependencies() {
  CmpUsable::check_dependencies();
  check_dependency<ICmpOwnable>();
}

void CmpProjectileWeaponUsable::use() {
  // During the cooldown a use does nothing and does not throw.
  if (m_timeTillCanFire != 0) return;

  ObjectManager* manager = object_manager();
  const auto ownable = manager->get_component<ICmpOwnable>(object_id());
  const ObjectID owner = ownable ? ownable->owner() : NO_OBJECT;
  // Throws both when the item has no Ownable component and when its owner is cleared.
  if (owner == NO_OBJECT) throw Exception("Can't use a projectile weapon when it's not owned");
  const auto inventory = manager->get_component<ICmpInventory>(owner);
  if (!inventory) throw Exception("The firer must have an inventory component");
  // Without ammo it returns before the cooldown is restarted, so a later use can fire at once.
  if (inventory->consumables_count(m_ammoType) <= 0) return;

  for (const std::string& hotspot : hotspots()) {
    const std::optional<Vector3d> position = hotspot_position(hotspot);
    const std::optional<Vector3d> orientation = hotspot_orientation(hotspot);
    if (!position || !orientation) continue;
    // The archetype is named by the ammo type. Velocity is orientation times muzzle speed: (0,1,0)
    // at 40 gives (0,40,0).
    ObjectSpecification projectile = manager->get_archetype(m_ammoType);
    projectile.set_component_property("Projectile", "Firer", owner);
    projectile.set_component_property("Simulation", "Position", *position);
    projectile.set_component_property("Simulation", "Velocity", *orientation * m_muzzleSpeed);
    manager->queue_for_creation(projectile);
  }
  // One unit of ammo per use, however many hotspots fired; the cooldown is then the firing
  // interval in milliseconds.
  inventory->destroy_consumables(m_ammoType, 1);
  m_timeTillCanFire = m_firingInterval;
}

void CmpProjectileWeaponUsable::process(const MsgTimeElapsed& message) {
  // Clamped at 0: 30 ms left and 50 ms elapsed gives 0, ready to fire.
  m_timeTillCanFire = std::max(0, m_timeTillCanFire - message.milliseconds());
}

CmpScriptedUsable::CmpScriptedUsable(std::string usableGroup, std::vector<std::string> hotspots, std::string script)
    : CmpUsable(std::move(usableGroup), std::move(hotspots)), m_script(std::move(script)) {}

// Reads "Script", then "Hotspots", then "Group", so the first missing one in that order is
// reported.
std::shared_ptr<IObjectComponent> CmpScriptedUsable::load(const Properties& properties) {
  const std::string& script = properties.get_actual<std::string>("Script");
  const auto& hotspots = properties.get_actual<std::vector<std::string>>("Hotspots");
  const std::string& group = properties.get_actual<std::string>("Group");
  return std::make_shared<CmpScriptedUsable>(group, hotspots, script);
}

Properties CmpScriptedUsable::save() const {
  Properties properties;
  properties.set("Group", usable_group());
  properties.set("Hotspots", hotspots());
  properties.set("Script", m_script);
  return properties;
}

} // namespace korv
