/*
 * Tests the static group and type names of the component interfaces: each one reports the group it
 * fills and its own type name. Subtypes share their base's group but carry their own name.
 * Examples are BipedAnimChooser in AnimChooser, ModelRender and BasicModelRender in Render,
 * Position in Simulation, and AmmoNeedingUsable in Usable.
 */
#include "world/objects/interfaces/icmp_activatable.h"
#include "world/objects/interfaces/icmp_health.h"
#include "world/objects/interfaces/icmp_movement.h"
#include "world/objects/interfaces/icmp_orientation.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/interfaces/icmp_projectile.h"
#include "world/objects/interfaces/icmp_render.h"
#include "world/objects/interfaces/icmp_yoke.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korv {
namespace {

// Puts the group first and the type name second, matching the order of each expected pair.
template <typename T> std::vector<std::string> names() { return {T::static_group_type(), T::static_type_name()}; }

TEST(ComponentInterfacesTest, GroupsAndTypeNames) {
  using Names = std::vector<std::string>;
  // Where the interface is the group's base, its group and type names are the same.
  const std::vector<std::pair<Names, Names>> cases = {
      {names<ICmpActivatable>(), {"Activatable", "Activatable"}},
      {names<ICmpAnimChooser>(), {"AnimChooser", "AnimChooser"}},
      {names<ICmpBipedAnimChooser>(), {"AnimChooser", "BipedAnimChooser"}},
      {names<ICmpHealth>(), {"Health", "Health"}},
      {names<ICmpInventory>(), {"Inventory", "Inventory"}},
      {names<ICmpMovement>(), {"Movement", "Movement"}},
      {names<ICmpOrientation>(), {"Orientation", "Orientation"}},
      {names<ICmpOwnable>(), {"Ownable", "Ownable"}},
      {names<ICmpProjectile>(), {"Projectile", "Projectile"}},
      {names<ICmpRender>(), {"Render", "Render"}},
      {names<ICmpModelRender>(), {"Render", "ModelRender"}},
      {names<ICmpBasicModelRender>(), {"Render", "BasicModelRender"}},
      {names<ICmpPosition>(), {"Simulation", "Position"}},
      {names<ICmpSimulation>(), {"Simulation", "Simulation"}},
      {names<ICmpUsable>(), {"Usable", "Usable"}},
      {names<ICmpAmmoNeedingUsable>(), {"Usable", "AmmoNeedingUsable"}},
      {names<ICmpYoke>(), {"Yoke", "Yoke"}},
  };
  for (const auto& [actual, expected] : cases)
    EXPECT_EQ(actual, expected);
}

} // namespace
} // namespace korv
