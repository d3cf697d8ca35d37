/*
 * Tests the health and ownable components. It checks the order in which each loader reads its
 * properties, and checks that save() reports current values rather than construction values. A
 * table of damage and kill sequences is run against fresh CmpHealth objects to pin the resulting
 * health and status. A last test pins setting and clearing an ownable's owner. By the case names,
 * status 0 goes with alive and untouched, 2 with dying and 1 with dead.
 */
#include "world/components/cmp_health.h"
#include "world/components/cmp_ownable.h"

#include "tests/world/components/loader_checks.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace korv {
namespace {

using test::expect_loader_properties;
using test::property;

TEST(CmpHealthTest, LoadersReadTheirPropertiesInOrder) {
  // MaxHealth must be read before Health; with only MaxHealth given, the loader must report Health
  // as the missing property.
  expect_loader_properties("Health", {property("MaxHealth", 100), property("Health", 80)});
  expect_loader_properties("Ownable", {property("Owner", ObjectID(2)), property("AttachPoint", std::string("hand")),
                                       property("AnimExtension", std::string("rifle"))});
}

TEST(CmpHealthTest, SaveGivesThePresentValues) {
  // The first argument is the current health and the second the maximum, so the 30 damage leaves
  // 80 - 30 = 50 while the maximum stays 100.
  CmpHealth health(80, 100);
  health.damage(30);
  const Properties saved = health.save();
  EXPECT_EQ(saved.get_actual<int>("Health"), 50);
  EXPECT_EQ(saved.get_actual<int>("MaxHealth"), 100);

  CmpOwnable ownable("rifle", "hand", ObjectID(-1));
  // The owner given at construction (-1) is replaced, and save() reports the owner set afterwards,
  // 4.
  ownable.set_owner(ObjectID(4));
  const Properties owned = ownable.save();
  EXPECT_EQ(owned.get_actual<std::string>("AnimExtension"), "rifle");
  EXPECT_EQ(owned.get_actual<std::string>("AttachPoint"), "hand");
  EXPECT_EQ(owned.get_actual<ObjectID>("Owner"), ObjectID(4));
}

TEST(CmpHealthTest, Transitions) {
  enum Op { Damage, Kill };
  struct Step {
    Op op;
    int amount = 0;
  };
  struct Case {
    std::string name;
    int health;
    std::vector<Step> steps;
    int expectedHealth;
    int expectedStatus;
  };
  // Every case starts with a maximum of 10. Damage that reaches 0 clamps health at 0 and marks the
  // status as dying, and further damage changes nothing. Kill sets the health to -1 and the status
  // to dead, whether alive or dying. Negative damage heals past the maximum, but 10 - INT_MIN is
  // clamped to INT_MAX. A component created at 0 or below ignores healing.
  const std::vector<Case> cases = {
      {"untouched", 10, {}, 10, 0},
      {"wounded", 10, {{Damage, 3}}, 7, 0},
      {"exactly fatal hit", 10, {{Damage, 10}}, 0, 2},
      {"fatal hit leaves dying, never dead", 10, {{Damage, 25}}, 0, 2},
      {"no damage while dying", 10, {{Damage, 25}, {Damage, 5}}, 0, 2},
      {"killed while dying", 10, {{Damage, 25}, {Damage, 5}, {Kill}}, -1, 1},
      {"killed while alive", 10, {{Kill}}, -1, 1},
      {"negative damage heals past the maximum", 10, {{Damage, -5}}, 15, 0},
      {"created dying", 0, {{Damage, -5}}, 0, 2},
      {"created dead", -3, {{Damage, -50}, {Damage, 1}}, -3, 1},
      {"a huge hit", 10, {{Damage, INT_MAX}}, 0, 2},
      {"a huge heal stops at the largest count", 10, {{Damage, INT_MIN}}, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    CmpHealth health(c.health, 10);
    for (const Step& step : c.steps) {
      if (step.op == Damage) {
        health.damage(step.amount);
      } else {
        health.kill();
      }
    }
    EXPECT_EQ(health.health(), c.expectedHealth) << c.name;
    EXPECT_EQ(health.status(), c.expectedStatus) << c.name;
    // The maximum never moves, even when healing leaves the health at 15.
    EXPECT_EQ(health.max_health(), 10) << c.name;
  }
}

TEST(CmpHealthTest, OwnerIsSetAndCleared) {
  CmpOwnable ownable("pistol", "righthand", ObjectID(-1));
  EXPECT_EQ(ownable.owner(), ObjectID(-1));
  ownable.set_owner(ObjectID(7));
  EXPECT_EQ(ownable.owner(), ObjectID(7));
  ownable.clear_owner();
  EXPECT_EQ(ownable.owner(), ObjectID(-1));
  EXPECT_EQ(ownable.anim_extension(), "pistol");
  EXPECT_EQ(ownable.attach_point(), "righthand");
}

} // namespace
} // namespace korv
