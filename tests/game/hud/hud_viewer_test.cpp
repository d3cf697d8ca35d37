#include "game/hud/hud_viewer.h"

#include "tests/support/message_of.h"
#include "tests/world/components/activation_fixtures.h"
#include "world/objects/object_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace korv {
namespace {

TEST(HUDViewerTest, TheHealthBarFillsItsShareOfTheFrame) {
  struct Case {
    int health, maxHealth;
    std::optional<double> fillRight;
  };
  // A 700 x 450 viewer (an 800 x 600 window): the frame spans x 20 to 300, y 20 to 42.
  const std::vector<Case> cases = {
      {100, 100, 300.0},
      {50, 100, 160.0},
      {0, 100, 20.0},
      {1, 4, 90.0},
      // Beyond the range the fill stays inside the frame.
      {150, 100, 300.0},
      {-30, 100, 20.0},
      {INT_MAX, 1, 300.0},
      {INT_MIN, 1, 20.0},
      // Without a maximum there is nothing to fill.
      {0, 0, std::nullopt},
      {50, 0, std::nullopt},
      {50, -10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.health) + " of " + std::to_string(c.maxHealth));
    const HealthBar bar = health_bar(c.health, c.maxHealth, 700, 450);
    EXPECT_EQ(bar.right, 300);
    EXPECT_EQ(bar.bottom, 42);
    ASSERT_EQ(bar.fillRight.has_value(), c.fillRight.has_value());
    if (c.fillRight) {
      EXPECT_DOUBLE_EQ(*bar.fillRight, *c.fillRight);
    }
  }
  EXPECT_EQ(health_bar(1, 1, 0, 0).right, 20);
  EXPECT_EQ(health_bar(1, 1, 0, 0).bottom, 20);
}

TEST(HUDViewerTest, TheAmmunitionTextCountsWhatTheActiveItemSpends) {
  using test::Components;
  // Objects 1, 2 and 3, held by the player: a weapon spending bullets, a usable that needs no
  // ammunition, and an item that cannot be used at all.
  const std::vector<Components> items = {
      {{"TestModelRender", {}},
       {"TestOwnable", test::owned_by(0)},
       {"ProjectileWeaponUsable", test::weapon_properties({"muzzle"}, 500, 0)}},
      {{"TestModelRender", {}}, {"TestOwnable", test::owned_by(0)}, {"ScriptedUsable", test::scripted_properties()}},
      {{"TestOwnable", test::owned_by(0)}},
  };
  const std::set<ObjectID> held = {ObjectID(1), ObjectID(2), ObjectID(3)};

  struct Case {
    std::string name;
    Components player;
    std::string text; // "nothing" when no text is shown, else the text or the failure's message
  };
  const std::vector<Case> cases = {
      {"the weapon with bullets", {{"Inventory", test::inventory_holding(held, 1, {{"Bullets", 20}})}}, "Ammo: 20"},
      {"the weapon with none left", {{"Inventory", test::inventory_holding(held, 1, {{"Bullets", 0}})}}, "Ammo: 0"},
      {"the weapon, never given bullets",
       {{"Inventory", test::inventory_holding(held, 1, {{"Shells", 4}})}},
       "Ammo: 0"},
      {"no active item", {{"Inventory", test::inventory_holding(held, -1, {{"Bullets", 20}})}}, "nothing"},
      {"an item that needs no ammunition",
       {{"Inventory", test::inventory_holding(held, 2, {{"Bullets", 20}})}},
       "nothing"},
      {"an item that cannot be used", {{"Inventory", test::inventory_holding(held, 3, {{"Bullets", 20}})}}, "nothing"},
      {"no inventory", {{"TestPosition", {}}}, "nothing"},
      {"an active item that is gone",
       {{"Inventory", test::inventory_holding({ObjectID(7)}, 7)}},
       "Invalid object ID: 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto manager = test::make_manager();
    ASSERT_EQ(manager->create_object(test::spec_of(c.player)), ObjectID(0));
    for (const Components& item : items)
      manager->create_object(test::spec_of(item));
    std::string text = "nothing";
    const std::string message = test::message_of([&] {
      if (const std::optional<std::string> shown = ammo_text(*manager)) text = *shown;
    });
    EXPECT_EQ(message == "no exception" ? text : message, c.text);
  }
  // Without the player there is no text to make.
  const auto empty = test::make_manager();
  EXPECT_EQ(test::message_of([&] { ammo_text(*empty); }), "Invalid object ID: 0");
}

} // namespace
} // namespace korv
