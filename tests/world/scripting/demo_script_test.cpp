// The demo level's guard script, built and run against a stand-in for the scripted yoke that
// records the goals it is sent to.
#include "world/scripting/asx_engine.h"
#include "world/scripting/asx_module.h"
#include "world/scripting/asx_ref_type.h"
#include "world/scripting/asx_type_string.h"

#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The four methods a yoke script may call, with a subyoke that is busy until told otherwise.
class StandInYoke : public ASXRefType<StandInYoke> {
public:
  void clear_subyoke() { m_exists = m_active = false; }
  void goto_position(double x, double y, double z) {
    m_goals.push_back({x, y, z});
    m_exists = m_active = true;
  }
  bool subyoke_active() { return m_active; }
  bool subyoke_exists() { return m_exists; }

  std::vector<std::array<double, 3>> m_goals;
  bool m_exists = false;
  bool m_active = false;
};

} // namespace

template <> class ASXTypeString<StandInYoke> : public ASXSimpleTypeString {
public:
  explicit ASXTypeString(const std::string& name = "") : ASXSimpleTypeString(name) {}
  std::string type_string() const override { return "ScriptYoke"; }
};

namespace {

TEST(DemoScriptTest, GuardWalksItsWaypointsInTurn) {
  ASXEngine engine;
  ASXRefType<StandInYoke>::register_type(engine, "ScriptYoke");
  register_object_method<StandInYoke>("clear_subyoke", engine, &StandInYoke::clear_subyoke);
  register_object_method<StandInYoke>("goto_position", engine, &StandInYoke::goto_position);
  register_object_method<StandInYoke>("subyoke_active", engine, &StandInYoke::subyoke_active);
  register_object_method<StandInYoke>("subyoke_exists", engine, &StandInYoke::subyoke_exists);
  const std::string script = (korv::test::data_dir() / ".." / ".." / "resources" / "scripts" / "patrol.as").string();
  std::ostringstream messages;
  const bool built = engine.load_and_build_script(script, "patrol");
  engine.output_messages(messages);
  ASSERT_TRUE(built) << messages.str();
  const std::shared_ptr<ASXModule> module = engine.get_module("patrol");

  StandInYoke yoke;
  module->get_function<void(StandInYoke*)>("init").execute(&yoke);
  ASSERT_EQ(yoke.m_goals.size(), 1u);
  // While the walk goes on the script waits; each arrival sends the guard on to the next waypoint,
  // round the four and back to the first.
  module->get_function<void(StandInYoke*)>("process").execute(&yoke);
  EXPECT_EQ(yoke.m_goals.size(), 1u);
  for (int arrival = 0; arrival < 4; ++arrival) {
    yoke.m_active = false;
    module->get_function<void(StandInYoke*)>("process").execute(&yoke);
  }
  ASSERT_EQ(yoke.m_goals.size(), 5u);
  EXPECT_EQ(yoke.m_goals[4], yoke.m_goals[0]);
  // Two waypoints stand on each floor: the centre of a standing guard is 0.9 above the floor at 0
  // below and at 1 above.
  int lower = 0, upper = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    lower += yoke.m_goals[i][2] == 0.9;
    upper += yoke.m_goals[i][2] == 1.9;
  }
  EXPECT_EQ(lower, 2);
  EXPECT_EQ(upper, 2);
}

} // namespace
