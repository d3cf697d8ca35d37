/*
 * Tests the script-driven yoke. A yoke is created for one object from a named script file, and
 * each frame it runs the script's init until that has returned, then process. A walk the script
 * starts with goto_position becomes a ParvusGotoPositionYoke subyoke, and the frame returns that
 * subyoke's commands. The fixture writes scripts into a temporary folder, registers the ScriptYoke
 * type with an engine and places one biped. Tests cover build and lookup failures, runaway scripts
 * being aborted, per-object globals, replacing and clearing the subyoke, and teardown while
 * scripts still hold handles. A derived fixture covers CmpParvusScriptYoke, which takes its script
 * name from properties and resolves it under the game's scripts directory.
 */
#include "world/yokes/parvus_script_yoke.h"

#include "engine/nav/nav_manager.h"
#include "world/input/input_state.h"
#include "world/objects/interfaces/icmp_position.h"
#include "world/objects/object_manager.h"
#include "world/scripting/asx_exception.h"
#include "world/yokes/cmp_parvus_script_yoke.h"
#include "world/yokes/object_commands.h"
#include "world/yokes/parvus_goto_position_yoke.h"

#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"
#include "tests/world/yokes/biped_fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace korv {
namespace {

using test::message_of;

// A script engine that knows "ScriptYoke", a biped standing at (3, 5, 0) in the small test level
// and a folder of yoke scripts.
class ScriptYokeTest : public ::testing::Test {
protected:
  // Registration has to come before any yoke is created, since the scripts refer to the ScriptYoke
  // type; the biped is the object every fixture yoke drives.
  ScriptYokeTest() {
    ParvusScriptYoke::register_for_scripting(*engine);
    id = manager->create_object(test::biped_at(Vector3d(3, 5, 0)));
  }

  // Stored as name + ".as" in the temporary folder, while the yoke is given the bare name.
  void write_script(const std::string& name, const std::string& text) {
    test::write_file(scripts / (name + ".as"), text);
  }

  std::shared_ptr<ParvusScriptYoke> make_yoke(const std::string& name) {
    // Uses the fixture's shared engine; tests that need a fresh engine build one of their own.
    return ParvusScriptYoke::create(id, manager.get(), name, engine, scripts.path());
  }

  // Generates commands without executing them, so the object does not move; run_frame is the
  // variant that executes them.
  std::vector<std::shared_ptr<ObjectCommand>> frame(ParvusScriptYoke& yoke) {
    return yoke.generate_commands(input, polygons, tree, nav);
  }

  // A frame whose commands are executed, as the level does.
  void run_frame(ParvusScriptYoke& yoke, int milliseconds = 20) {
    for (const auto& command : frame(yoke))
      command->execute(*manager, polygons, tree, nav, milliseconds);
  }

  // Falls back to (-1, -1, -1) when there is no subyoke or it is not a goto yoke, so a goal check
  // fails instead of dereferencing null.
  static Vector3d goal_of(const ParvusScriptYoke& yoke) {
    const auto walker = std::dynamic_pointer_cast<ParvusGotoPositionYoke>(yoke.subyoke());
    return walker ? walker->goal() : Vector3d(-1, -1, -1);
  }

  test::TempDir scripts;
  std::shared_ptr<ASXEngine> engine = std::make_shared<ASXEngine>();
  // The manager holds the same engine, plus the biped bounds from the shared fixtures.
  std::unique_ptr<ObjectManager> manager = std::make_unique<ObjectManager>(
      engine, Archetypes(), test::make_biped_bounds(), ComponentPropertyTypes(), nullptr, nullptr);
  InputState input;
  std::shared_ptr<OnionTree> tree = test::make_level_tree();
  OnionPolygons polygons = test::make_level_polygons();
  std::shared_ptr<NavManager> nav = test::make_level_nav();
  ObjectID id;
};

// Defines both functions a yoke script needs, each with an empty body.
const std::string IDLE = "void init(ScriptYoke @y) {}\nvoid process(ScriptYoke @y) {}\n";

TEST_F(ScriptYokeTest, ScriptsThatDoNotBuildAreRefused) {
  struct Case {
    std::string name;
    std::string file; // empty for no file
    std::string message;
    std::string output; // a part of what is written to standard output; empty: nothing is written
  };
  // A missing file fails to build and prints its file name; "../outside" is refused before any
  // build and prints nothing; "stuck" never finishes initialising its global, and the time budget
  // cuts the build short.
  const std::vector<Case> cases = {
      {"missing", "", "Could not build script module missing", "missing.as"},
      {"broken", "void init(ScriptYoke @y) { y.goto_position(1, 2; }\n", "Could not build script module broken",
       "broken.as"},
      {"../outside", "", "Resource name must not leave its directory: ../outside.as", ""},
      {"stuck", "int spin() { while (true) {} return 0; }\nint x = spin();\n" + IDLE,
       "Could not build script module stuck", "stuck.as(0,0) : ERR : Initialising the global variables ran for more"},
  };
  for (const Case& c : cases) {
    // An empty file field means no file is written, which is what the missing case needs.
    if (!c.file.empty()) write_script(c.name, c.file);
    // Only the creation is captured, since build errors are printed to standard output as well as
    // thrown.
    testing::internal::CaptureStdout();
    const std::string message = message_of([&] { make_yoke(c.name); });
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(message, c.message) << c.name;
    if (c.output.empty()) {
      EXPECT_EQ(output, "") << c.name;
    } else {
      EXPECT_NE(output.find(c.output), std::string::npos) << c.name << ": " << output;
    }
  }
}

TEST_F(ScriptYokeTest, ScriptsWithoutTheirFunctionsFailAtTheirFirstFrame) {
  // Each script lacks or misdeclares a function. Creation still succeeds, and the failure shows up
  // only when a frame looks the function up.
  write_script("no_init", "void process(ScriptYoke @y) {}\n");
  write_script("no_process", "void init(ScriptYoke @y) {}\n");
  write_script("wrong_process", "void init(ScriptYoke @y) {}\nvoid process() {}\n");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"no_init", "Could not find function with declaration void init(ScriptYoke @)"},
      {"no_process", "Could not find function with declaration void process(ScriptYoke @)"},
      {"wrong_process", "Could not find function with declaration void process(ScriptYoke @)"},
  };
  for (const auto& [name, expected] : cases) {
    const auto yoke = make_yoke(name);
    // message_of<ASXException> reads the message of that exception type only.
    EXPECT_EQ(message_of<ASXException>([&] { frame(*yoke); }), expected) << name;
    // Looked up again at the next frame, with the same result.
    EXPECT_EQ(message_of<ASXException>([&] { frame(*yoke); }), expected) << name;
  }
}

TEST_F(ScriptYokeTest, AMissingProcessIsFoundMissingAfterInitHasRun) {
  // init moves its goal to x = the number of init runs, so the goal shows how often init ran.
  write_script("init_only", "int inits = 0;\n"
                            "void init(ScriptYoke @y) { ++inits; y.goto_position(inits, 5, 0); }\n");
  const auto yoke = make_yoke("init_only");
  // Both frames fail at the process lookup; init must run at the first frame only.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(message_of<ASXException>([&] { frame(*yoke); }),
              "Could not find function with declaration void process(ScriptYoke @)");
  // init ran once, before the first lookup of process failed.
  EXPECT_EQ(goal_of(*yoke).x, 1);
}

TEST_F(ScriptYokeTest, AScriptThatNeverReturnsIsAbortedAndTheYokeGoesOn) {
  // Each script runs away at its first call of the function; a call that returns walks to x = the
  // number of calls so far, 2 at the frame after the aborted one.
  struct Case {
    std::string name;
    std::string function;
    std::string script;
    std::string why;
  };
  // Built from the watch's own constants, so the expected texts follow any change of the budget or
  // the depth limit.
  const std::string late = "ran for more than " + std::to_string(ASXCallWatch::TIME_BUDGET.count()) + " ms";
  const std::string deep = "nested its calls deeper than " + std::to_string(ASXCallWatch::MAX_CALL_DEPTH);
  const std::vector<Case> cases = {
      {"loop_in_process", "process",
       "int calls = 0;\nvoid init(ScriptYoke @y) {}\n"
       "void process(ScriptYoke @y) { if (++calls == 1) while (true) {} y.goto_position(calls, 5, 0); }\n",
       late},
      {"recursion_in_process", "process",
       "int calls = 0;\nvoid down() { down(); }\nvoid init(ScriptYoke @y) {}\n"
       "void process(ScriptYoke @y) { if (++calls == 1) down(); y.goto_position(calls, 5, 0); }\n",
       deep},
      // init counts as run only once it has returned: it runs again at the next frame.
      {"loop_in_init", "init",
       "int calls = 0;\nvoid init(ScriptYoke @y) { if (++calls == 1) while (true) {} }\n"
       "void process(ScriptYoke @y) { y.goto_position(calls, 5, 0); }\n",
       late},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_script(c.name, c.script);
    // A fresh engine per case keeps an aborted call in one case from affecting the next and lets
    // each engine be torn down within its case.
    auto localEngine = std::make_shared<ASXEngine>();
    ParvusScriptYoke::register_for_scripting(*localEngine);
    auto yoke = ParvusScriptYoke::create(id, manager.get(), c.name, localEngine, scripts.path());
    // The message names the function, the script's full path and the reason for the abort.
    EXPECT_EQ(message_of<ASXException>([&] { frame(*yoke); }),
              "The script function void " + c.function + "(ScriptYoke @) of " + (scripts / (c.name + ".as")).string() +
                  " " + c.why + " and was aborted");
    // The aborted call started no walk.
    EXPECT_FALSE(yoke->subyoke_exists());
    // At the next frame the function runs again with calls = 2 and returns, so the walk's two
    // commands come back with goal x = 2.
    EXPECT_EQ(frame(*yoke).size(), 2u);
    EXPECT_EQ(goal_of(*yoke).x, 2);
    // The yoke and the engine go as usual; the sanitizers see any reference the abort left behind.
    yoke.reset();
    localEngine.reset();
  }
}

TEST_F(ScriptYokeTest, AScriptExceptionIsPrintedAndTheFrameGoesOn) {
  // init fails on its first call; process reports, through the goal, how often init ran.
  write_script("failing", "int inits = 0;\n"
                          "void init(ScriptYoke @y) { ++inits; ScriptYoke @none; none.clear_subyoke(); }\n"
                          "void process(ScriptYoke @y) { y.goto_position(inits, 5, 0); }\n");
  const auto yoke = make_yoke("failing");
  // Captured because the script exception is printed rather than thrown out of the frame.
  testing::internal::CaptureStdout();
  // Although init failed, process still runs in this frame and starts the walk whose two commands
  // are returned.
  const auto commands = frame(*yoke);
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("A script exception occurred: "), std::string::npos) << output;
  EXPECT_EQ(commands.size(), 2u);
  // The goal stays at x = 1, so init did not run again: unlike an aborted init, one that threw
  // counts as run.
  frame(*yoke);
  EXPECT_EQ(goal_of(*yoke).x, 1);
}

TEST_F(ScriptYokeTest, AScriptWithoutAWalkGivesNoCommands) {
  write_script("idle", IDLE);
  const auto yoke = make_yoke("idle");
  // The script never calls goto_position, so no subyoke exists and every frame is empty.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(frame(*yoke).empty());
  EXPECT_FALSE(yoke->subyoke_exists());
}

TEST_F(ScriptYokeTest, AWalkStartedInInitMovesTheObjectInTheFirstFrame) {
  // A goal of (3, 8, 0) from the biped at (3, 5, 0) makes the walk head along +y.
  write_script("walker", "void init(ScriptYoke @y) { y.goto_position(3, 8, 0); }\nvoid process(ScriptYoke @y) {}\n");
  const auto yoke = make_yoke("walker");
  const auto commands = frame(*yoke);
  ASSERT_EQ(commands.size(), 2u);
  const auto walk = std::dynamic_pointer_cast<CmdBipedWalk>(commands[0]);
  ASSERT_TRUE(walk);
  EXPECT_NEAR(walk->direction().y, 1, 1e-12);
  // The walk command always comes with a set-look command.
  EXPECT_TRUE(std::dynamic_pointer_cast<CmdBipedSetLook>(commands[1]));
}

TEST_F(ScriptYokeTest, AFinishedWalkExistsButIsNotActiveUntilCleared) {
  // The script clears the walk once it has finished, at the frame after the arrival.
  write_script("arrive", "void init(ScriptYoke @y) { y.goto_position(3.5, 5, 0); }\n"
                         "void process(ScriptYoke @y) {\n"
                         "  if (y.subyoke_exists() && !y.subyoke_active()) y.clear_subyoke();\n"
                         "}\n");
  const auto yoke = make_yoke("arrive");
  int frames = 0;
  // frames == 0 forces at least one frame, because until init has run there is no walk and
  // subyoke_active is false.
  while (yoke->subyoke_active() || frames == 0) {
    // Bounds the loop should the walk never arrive, with 20 ms frames and only 0.5 to cover.
    ASSERT_LT(frames, 100);
    run_frame(*yoke);
    ++frames;
  }
  EXPECT_TRUE(yoke->subyoke_exists());
  EXPECT_EQ(yoke->subyoke()->state(), ParvusGotoPositionYoke::STATE_ARRIVED);
  // In this frame process sees the arrived subyoke and clears it, and no commands are returned.
  EXPECT_TRUE(frame(*yoke).empty());
  EXPECT_FALSE(yoke->subyoke_exists());
  EXPECT_FALSE(yoke->subyoke_active());
}

TEST_F(ScriptYokeTest, AnotherWalkReplacesTheActiveOne) {
  write_script("idle", IDLE);
  const auto yoke = make_yoke("idle");
  // Called directly from the test, not from the script.
  yoke->goto_position(3, 8, 0);
  // A weak pointer watches the first subyoke without keeping it alive, so expired() shows that the
  // replacement released it.
  const std::weak_ptr<IYoke> first = yoke->subyoke();
  ASSERT_TRUE(yoke->subyoke_active());
  yoke->goto_position(4, 2, 0);
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(goal_of(*yoke).x, 4);
  EXPECT_EQ(goal_of(*yoke).y, 2);
}

// Each frame the script walks to x = the number of frames it has run, counted in a script global.
const std::string COUNTER = "int frames = 0;\n"
                            "void init(ScriptYoke @y) {}\n"
                            "void process(ScriptYoke @y) { ++frames; y.goto_position(frames, 5, 0); }\n";

// With the shared engine and script, the first yoke's counter reaches 4 after four frames while
// the second's starts at 1, so the globals are per object.
TEST_F(ScriptYokeTest, ObjectsSharingAScriptKeepTheirOwnGlobals) {
  write_script("counter", COUNTER);
  const ObjectID other = manager->create_object(test::biped_at(Vector3d(7, 5, 0)));
  const auto first = make_yoke("counter");
  for (int i = 0; i < 3; ++i)
    frame(*first);
  // Created only after the first yoke has run three frames, so a shared counter would show up as a
  // goal of 4 here.
  const auto second = ParvusScriptYoke::create(other, manager.get(), "counter", engine, scripts.path());
  frame(*second);
  frame(*first);
  EXPECT_EQ(goal_of(*first).x, 4);
  EXPECT_EQ(goal_of(*second).x, 1);
}

TEST_F(ScriptYokeTest, HandlesAScriptKeepsDoNotOutliveTheYoke) {
  struct Case {
    std::string name;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"global", "ScriptYoke @kept;\n"
                 "void init(ScriptYoke @y) { @kept = y; }\n"
                 "void process(ScriptYoke @y) { y.goto_position(1, 5, 0); }\n"},
      // Garbage that only the engine's collector will free holds the handle.
      {"garbage", "class Holder { ScriptYoke @yoke; Holder @self; }\n"
                  "void init(ScriptYoke @y) { Holder h; @h.yoke = y; @h.self = h; }\n"
                  "void process(ScriptYoke @y) { y.goto_position(1, 5, 0); }\n"},
  };
  for (const Case& c : cases) {
    write_script(c.name, c.script);
    auto localEngine = std::make_shared<ASXEngine>();
    ParvusScriptYoke::register_for_scripting(*localEngine);
    auto yoke = ParvusScriptYoke::create(id, manager.get(), c.name, localEngine, scripts.path());
    // Two frames: init stores the handle, and process starts a walk.
    frame(*yoke);
    frame(*yoke);
    // The owner goes first, then the engine tears down what is left of the script.
    yoke.reset();
    localEngine.reset();
  }
}

// The component builds its script from the game's scripts folder; these tests put theirs in a
// folder of their own there, removed afterwards.
class ScriptYokeComponentTest : public ScriptYokeTest {
protected:
  // The folder sits under the real scripts directory, because the component resolves names there.
  ScriptYokeComponentTest() { std::filesystem::create_directories(folder); }
  ~ScriptYokeComponentTest() override { std::filesystem::remove_all(folder); }

  ObjectSpecification scripted_biped(const std::string& script, bool withModel = true) {
    ObjectSpecification spec = test::biped_at(Vector3d(3, 5, 0));
    // With withModel false the spec lacks the ModelRender component that the yoke component
    // requires.
    if (withModel) spec.add_component("TestModelRender", Properties());
    Properties yoke;
    yoke.set("Script", folderName + "/" + script);
    spec.add_component("ParvusScriptYoke", yoke);
    return spec;
  }

  void write_game_script(const std::string& name, const std::string& text) {
    test::write_file(folder / (name + ".as"), text);
  }

  // The process ID keeps concurrently running test processes from sharing a folder.
  const std::string folderName = "yoke_test_" + std::to_string(::getpid());
  const std::filesystem::path folder = determine_scripts_directory() / folderName;
};

TEST_F(ScriptYokeComponentTest, LoadsSavesAndChecksItsDependencies) {
  const ObjectID scripted = manager->create_object(scripted_biped("walker"));
  const auto component = manager->get_component<CmpParvusScriptYoke>(scripted);
  ASSERT_TRUE(component);
  EXPECT_EQ(component->own_type(), "ParvusScriptYoke");
  EXPECT_EQ(component->group_type(), "Yoke");
  EXPECT_EQ(component->save().get_actual<std::string>("Script"), folderName + "/walker");
  // No yoke exists right after creation; the script is built only at the first frame.
  EXPECT_FALSE(component->yoke());

  // The failed creation would have used the next ID, which the message names.
  const ObjectID next = ObjectID(scripted.value() + 1);
  EXPECT_EQ(message_of([&] { manager->create_object(scripted_biped("walker", false)); }),
            "ParvusScriptYoke (ObjectID " + std::to_string(next.value()) + "): Requires ModelRender component");
}

TEST_F(ScriptYokeComponentTest, BuildsItsScriptAtTheFirstFrame) {
  write_game_script("walker",
                    "void init(ScriptYoke @y) { y.goto_position(3, 8, 0); }\nvoid process(ScriptYoke @y) {}\n");
  const ObjectID scripted = manager->create_object(scripted_biped("walker"));
  const auto component = manager->get_component<CmpParvusScriptYoke>(scripted);
  // The first frame builds the script, runs init and returns the walk's two commands.
  EXPECT_EQ(component->generate_commands(input, polygons, tree, nav).size(), 2u);
  ASSERT_TRUE(component->yoke());
  EXPECT_EQ(goal_of(*component->yoke()).y, 8);

  // Creation with a missing script succeeds; the failure comes at the first frame.
  const ObjectID missing = manager->create_object(scripted_biped("missing"));
  testing::internal::CaptureStdout();
  const std::string message = message_of(
      [&] { manager->get_component<CmpParvusScriptYoke>(missing)->generate_commands(input, polygons, tree, nav); });
  // The printed build error is only captured to keep it out of the test log.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(message, "Could not build script module " + folderName + "/missing");
}

TEST_F(ScriptYokeComponentTest, AYokeKeptInAGlobalIsHarmlessAtTeardown) {
  write_game_script("keeper", "ScriptYoke @kept;\n"
                              "void init(ScriptYoke @y) { @kept = y; }\n"
                              "void process(ScriptYoke @y) { y.goto_position(3, 8, 0); }\n");
  const ObjectID scripted = manager->create_object(scripted_biped("keeper"));
  manager->get_component<CmpParvusScriptYoke>(scripted)->generate_commands(input, polygons, tree, nav);
  // The objects go with their manager; the engine, held here too, outlives them.
  manager.reset();
  engine.reset();
}

} // namespace
} // namespace korv
