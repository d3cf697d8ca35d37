/*
 * Checks Properties, a store of named values of any type: typed lookup, replacement by set,
 * sharing between copies, and the configuration_options instance.
 */
#include "engine/util/properties.h"

#include "tests/support/message_of.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

using test::message_of;

TEST(PropertiesTest, TypedAccess) {
  Properties p;
  p.set<int>("width", 800);
  p.set<std::string>("levelName", "demo");
  EXPECT_EQ(*p.get<int>("width"), 800);
  EXPECT_EQ(p.get_actual<std::string>("levelName"), "demo");
  EXPECT_EQ(p.get<int>("absent"), nullptr);

  // There is no conversion between types: an int property is refused when read as double or bool.
  // A missing name gives nullptr from get but throws from get_actual.
  EXPECT_EQ(message_of([&] { p.get<double>("width"); }), "The property width does not have the specified type");
  EXPECT_EQ(message_of([&] { p.get<bool>("width"); }), "The property width does not have the specified type");
  EXPECT_EQ(message_of([&] { p.get_actual<int>("absent"); }), "Missing property: absent");
  EXPECT_EQ(message_of([&] { p.get_actual<int>("levelName"); }),
            "The property levelName does not have the specified type");
}

TEST(PropertiesTest, SettingAnewReplacesValueAndType) {
  Properties p;
  p.set<int>("x", 1);
  p.set<std::string>("x", "one");
  EXPECT_EQ(*p.get<std::string>("x"), "one");
  EXPECT_EQ(message_of([&] { p.get<int>("x"); }), "The property x does not have the specified type");
}

TEST(PropertiesTest, CopiesShareValuesUntilSetAnew) {
  Properties a;
  a.set<int>("n", 1);
  Properties b = a;
  // A copy shares each stored value, so a write through get_actual is seen by both, while set
  // gives only the setter a new value.
  a.get_actual<int>("n") = 2; // written through: shared by the copy
  EXPECT_EQ(*b.get<int>("n"), 2);
  a.set<int>("n", 3); // set anew: the copy keeps the old object
  EXPECT_EQ(*b.get<int>("n"), 2);
  EXPECT_EQ(*a.get<int>("n"), 3);
}

TEST(PropertiesTest, ConfigurationOptionsIsOneInstance) {
  // A value set through one configuration_options call is read back through another, so both calls
  // reach the same store.
  configuration_options().set<std::string>("profile", "Default");
  EXPECT_EQ(configuration_options().get_actual<std::string>("profile"), "Default");
}

} // namespace
} // namespace korv
