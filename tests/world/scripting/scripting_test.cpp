/*
 * Tests the scripting layer on top of AngelScript: how native types are written as script
 * declarations, how the engine files compiler messages, how modules are built, replaced and looked
 * up, and how globals and functions are found by full declaration. A native reference-counted
 * type, Thing, is registered on the engine and passed to script functions; its deleted flag shows
 * when the last reference is released. Each function lookup yields an ASXContext that runs calls.
 * The call watch aborts calls that run past a time budget or nest too deep, and the context keeps
 * serving calls afterwards.
 */
#include "world/scripting/asx_engine.h"
#include "world/scripting/asx_exception.h"
#include "world/scripting/asx_module.h"
#include "world/scripting/asx_ref_type.h"
#include "world/scripting/asx_type_string.h"

#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Something of its own in front of the counted base, so that the base does not start at the
// object's address (as with a yoke that derives from both a yoke interface and the counted base).
class Padding {
public:
  // Being polymorphic and holding fields, this base takes the front of a Thing, so the counted
  // base that comes second lies at a nonzero offset within the object.
  virtual ~Padding() = default;
  // The tests expect 7 after script calls, showing that the counting the scripts do did not write
  // over this part of the object.
  virtual int padding() const { return m_padding; }

private:
  int m_padding = 7;
  double m_more = 0.0;
};

// A native type that scripts call.
class Thing : public Padding, public ASXRefType<Thing> {
public:
  // The flag belongs to the test and must outlive the Thing; the destructor sets it, so the test
  // can see the moment the last reference is released.
  explicit Thing(bool* deleted) : m_deleted(deleted) {}
  ~Thing() override { *m_deleted = true; }

  // Notes the context the script runs in.
  void poke() {
    ++m_pokes;
    // asGetActiveContext gives the AngelScript context running the current call; the tests compare
    // it across calls to tell shared contexts from separate ones.
    m_context = asGetActiveContext();
  }
  // Weights of 1, 10 and 100 keep the argument order visible in one number: x 1.5, y 2, z -3 give
  // 1.5 + 20 - 300 = -278.5.
  void move(double x, double y, double z) { m_moved = x + 10 * y + 100 * z; }
  bool ready() const { return m_pokes > 0; }

  int m_pokes = 0;
  double m_moved = 0.0;
  asIScriptContext* m_context = nullptr;

private:
  bool* m_deleted;
};

// The scripting layer reports every failure as an ASXException.
std::string message_of(const std::function<void()>& f) { return korv::test::message_of<ASXException>(f); }

// Writing leaves the collected messages in the engine; only clear_messages empties them.
std::string messages_of(const ASXEngine& engine) {
  std::ostringstream out;
  engine.output_messages(out);
  return out.str();
}

std::string fixture(const std::string& name) { return korv::test::data_file("world/scripting/" + name).string(); }

// The type has to be registered before its methods: registering a method of an unregistered type
// throws, as RegistrationErrors shows.
void register_thing(ASXEngine& engine) {
  ASXRefType<Thing>::register_type(engine, "Thing");
  register_object_method<Thing>("poke", engine, &Thing::poke);
  register_object_method<Thing>("move", engine, &Thing::move);
  register_object_method<Thing>("ready", engine, &Thing::ready);
}

} // namespace

// A specialisation must be declared in the namespace of its template, hence outside the anonymous
// namespace; type_string gives the name that lookups print, as in "void missing(Thing @)".
template <> class ASXTypeString<Thing> : public ASXSimpleTypeString {
public:
  explicit ASXTypeString(const std::string& name = "") : ASXSimpleTypeString(name) {}
  std::string type_string() const override { return "Thing"; }
};

namespace {

// A declaration with a prefix, which none of the layer's own types carries.
class ConstIntTypeString : public ASXTypeString<int> {
public:
  // declaration() puts the prefix in front of the type and name, giving "const int x".
  explicit ConstIntTypeString(const std::string& name) : ASXTypeString<int>(name) { m_prefix = "const"; }
};

// The engine calls back into its owner, which therefore stays where it was made.
static_assert(!std::is_copy_constructible_v<ASXEngine> && !std::is_copy_assignable_v<ASXEngine>);
static_assert(!std::is_move_constructible_v<ASXEngine> && !std::is_move_assignable_v<ASXEngine>);

// A pointer type becomes a script handle, written with " @"; function parameters are joined by
// commas without spaces.
TEST(ScriptingTest, Declarations) {
  struct Case {
    std::string actual;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {ASXTypeString<void>().declaration(), "void"},
      {ASXTypeString<int>("width").declaration(), "int width"},
      {ASXTypeString<bool>("fullScreen").declaration(), "bool fullScreen"},
      {ASXTypeString<std::string>("levelName").declaration(), "string levelName"},
      {ASXTypeString<double>().declaration(), "double"},
      {ASXTypeString<korv::ParvusScriptYoke>().declaration(), "ScriptYoke"},
      {ASXTypeString<korv::ParvusScriptYoke*>().declaration(), "ScriptYoke @"},
      {ASXTypeString<korv::ParvusScriptYoke*>("yoke").declaration(), "ScriptYoke @ yoke"},
      {ConstIntTypeString("x").declaration(), "const int x"},
      {function_declaration<void(korv::ParvusScriptYoke*)>("init"), "void init(ScriptYoke @)"},
      {function_declaration<void(korv::ParvusScriptYoke*)>("process"), "void process(ScriptYoke @)"},
      {function_declaration<void()>("clear_subyoke"), "void clear_subyoke()"},
      {function_declaration<void(double, double, double)>("goto_position"), "void goto_position(double,double,double)"},
      {function_declaration<bool()>("subyoke_active"), "bool subyoke_active()"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(ScriptingTest, MessagesAreFiledByTypeAndWrittenInLineForm) {
  ASXEngine engine;
  // AngelScript's message types 0, 1 and 2 are error, warning and information; 3 is none of them
  // and is filed as ERR.
  const std::vector<std::pair<int, std::string>> types = {{0, "ERR"}, {1, "WARN"}, {2, "INFO"}, {3, "ERR"}};
  std::string expected;
  for (const auto& [type, text] : types) {
    // The fields are section, row, column, type and text; with the row set to the type and the
    // column to twice it, each line in the output shows which entry it came from.
    asSMessageInfo info{"a.as", type, 2 * type, static_cast<asEMsgType>(type), "text"};
    engine.message_callback(&info);
    expected += "a.as(" + std::to_string(type) + "," + std::to_string(2 * type) + ") : " + text + " : text\n";
  }
  EXPECT_EQ(messages_of(engine), expected);
  // Writing them leaves them collected.
  EXPECT_EQ(messages_of(engine), expected);
  engine.clear_messages();
  EXPECT_EQ(messages_of(engine), "");
}

TEST(ScriptingTest, MissingFileFailsWithOneError) {
  korv::test::TempDir dir;
  const std::string path = (dir / "absent.as").string();
  ASXEngine engine;
  EXPECT_FALSE(engine.load_and_build_script(path, "config"));
  const std::string messages = messages_of(engine);
  // rfind at position 0 returns 0 only when the messages start with the prefix.
  EXPECT_EQ(messages.rfind(path + "(0,0) : ERR : ", 0), 0u) << messages;
  EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
}

TEST(ScriptingTest, BrokenScriptFailsWithTheCompilerMessages) {
  ASXEngine engine;
  const std::string path = fixture("broken.as");
  EXPECT_FALSE(engine.load_and_build_script(path, "config"));
  // The compiler reports the function it was compiling before the error found in it, and both are
  // kept in order.
  EXPECT_EQ(messages_of(engine), path + "(3,1) : INFO : Compiling void init(int)\n" + path +
                                     "(4,3) : ERR : No matching symbol 'undefined_call'\n");
}

TEST(ScriptingTest, ModulesAreFoundByName) {
  ASXEngine engine;
  EXPECT_EQ(message_of([&] { engine.get_module("config"); }), "Unknown module: config");
  ASSERT_TRUE(engine.load_and_build_script(fixture("config.as"), "config"));
  // The lookup returns a pointer into the module's global, read here through a dereference.
  EXPECT_EQ(*get_global_variable<int>(*engine.get_module("config"), "width"), 800);
  // Building again under the same name replaces the module.
  ASSERT_TRUE(engine.load_and_build_script(fixture("config_second.as"), "config"));
  const std::shared_ptr<ASXModule> module = engine.get_module("config");
  EXPECT_EQ(*get_global_variable<int>(*module, "width"), 1024);
  // The replacing module has no height, so nothing from the first build remains under the name.
  EXPECT_EQ(message_of([&] { get_global_variable<int>(*module, "height"); }),
            "Could not find global variable with declaration int height");
  EXPECT_EQ(messages_of(engine), "");
}

TEST(ScriptingTest, GlobalsOfEachType) {
  ASXEngine engine;
  ASSERT_TRUE(engine.load_and_build_script(fixture("config.as"), "config"));
  const std::shared_ptr<ASXModule> module = engine.get_module("config");
  EXPECT_EQ(*get_global_variable<int>(*module, "width"), 800);
  EXPECT_EQ(*get_global_variable<int>(*module, "height"), 600);
  EXPECT_TRUE(*get_global_variable<bool>(*module, "fullScreen"));
  EXPECT_EQ(*get_global_variable<std::string>(*module, "levelName"), "demo");
  EXPECT_EQ(*get_global_variable<std::string>(*module, "profile"), "");

  struct Case {
    std::function<void()> call;
    std::string expected;
  };
  // A global is found by its whole declaration, type and name together, so an existing name with
  // another type fails just as a missing name does.
  const std::vector<Case> cases = {
      {[&] { get_global_variable<int>(*module, "depth"); },
       "Could not find global variable with declaration int depth"},
      {[&] { get_global_variable<bool>(*module, "width"); },
       "Could not find global variable with declaration bool width"},
      {[&] { get_global_variable<std::string>(*module, "fullScreen"); },
       "Could not find global variable with declaration string fullScreen"},
      {[&] { get_global_variable<int>(*module, "levelName"); },
       "Could not find global variable with declaration int levelName"},
      {[&] { get_global_variable<int>(*module, "1x"); }, "Could not find global variable with declaration int 1x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of(c.call), c.expected);
  }
}

TEST(ScriptingTest, ScriptCallsTheMethodsOfARegisteredType) {
  ASXEngine engine;
  register_thing(engine);
  ASSERT_TRUE(engine.load_and_build_script(fixture("thing.as"), "yoke")) << messages_of(engine);
  const std::shared_ptr<ASXModule> module = engine.get_module("yoke");

  bool deleted = false;
  // Created with a single reference, held by the test and given up at the release below.
  Thing* thing = new Thing(&deleted);
  module->get_function<void(Thing*)>("init").execute(thing);
  EXPECT_EQ(thing->m_pokes, 1);
  EXPECT_DOUBLE_EQ(thing->m_moved, 1.5 + 20.0 - 300.0);
  EXPECT_EQ(thing->padding(), 7);

  // A handle kept by the script holds the object until the script lets it go.
  module->get_function<void(Thing*)>("keep").execute(thing);
  // After this release, the handle that keep stored inside the script is the only reference, so
  // the object lives until forget drops it.
  thing->release();
  EXPECT_FALSE(deleted);
  module->get_function<void(Thing*)>("forget").execute(thing);
  EXPECT_TRUE(deleted);
}

TEST(ScriptingTest, ScriptHandlesReturnEveryReference) {
  ASXEngine engine;
  register_thing(engine);
  ASSERT_TRUE(engine.load_and_build_script(fixture("thing.as"), "yoke")) << messages_of(engine);
  ASXContext init = engine.get_module("yoke")->get_function<void(Thing*)>("init");

  bool deleted = false;
  Thing* thing = new Thing(&deleted);
  init.execute(thing);
  init.execute(thing);
  // Two calls each take a reference for their argument; had either kept one, the release below
  // would not delete the object.
  EXPECT_EQ(thing->m_pokes, 2);
  EXPECT_FALSE(deleted);
  // Only the native owner's reference is left: its release is the last.
  thing->release();
  EXPECT_TRUE(deleted);
}

TEST(ScriptingTest, ScriptExceptionIsPrintedAndTheCallerGoesOn) {
  ASXEngine engine;
  register_thing(engine);
  ASSERT_TRUE(engine.load_and_build_script(fixture("thing.as"), "yoke")) << messages_of(engine);
  // The call runs on a copy whose original has gone: the exception report must not depend on it.
  std::optional<ASXContext> original = engine.get_module("yoke")->get_function<void(Thing*)>("process");
  // The original's context is gone once the optional is reset, so anything left in the copy must
  // be enough to run the call and report its exception.
  const ASXContext process = *original;
  original.reset();

  // The object goes before the context: a context stopped by the exception must not keep it.
  bool deleted = false;
  Thing thing(&deleted);
  testing::internal::CaptureStdout();
  // Each call runs on a temporary copy that goes before the Thing on the stack does.
  ASXContext(process).execute(&thing);
  ASXContext(process).execute(&thing);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "A script exception occurred: Divide by zero at position (12,3)\n"
                                                    "A script exception occurred: Divide by zero at position (12,3)\n");
  // process pokes the Thing before its division by zero, so each of the two calls adds one poke.
  EXPECT_EQ(thing.m_pokes, 2);
}

TEST(ScriptingTest, CallErrors) {
  ASXEngine engine;
  register_thing(engine);
  ASSERT_TRUE(engine.load_and_build_script(fixture("thing.as"), "yoke")) << messages_of(engine);
  const std::shared_ptr<ASXModule> module = engine.get_module("yoke");
  bool deleted = false;
  Thing thing(&deleted);

  struct Case {
    std::function<void()> call;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {[&] { module->get_function<void(Thing*)>("missing"); },
       "Could not find function with declaration void missing(Thing @)"},
      {[&] { module->get_function<bool(Thing*)>("init"); },
       "Could not find function with declaration bool init(Thing @)"},
      {[&] { module->get_function<void(korv::ParvusScriptYoke*)>("init"); },
       "Could not find function with declaration void init(ScriptYoke @)"},
      {[&] { module->get_function<void(Thing*)>("missing", module->get_function<void(Thing*)>("init")); },
       "Could not find function with declaration void missing(Thing @)"},
      // The call passes one argument; a function without parameters cannot take it.
      {[&] { module->get_function<void()>("plain").execute(&thing); }, "Error preparing script function context"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of(c.call), c.expected);
  }
  // None of the failing lookups or preparations got as far as running the script.
  EXPECT_EQ(thing.m_pokes, 0);
}

TEST(ScriptingTest, FunctionsLookedUpForAContextRunInIt) {
  ASXEngine engine;
  register_thing(engine);
  ASSERT_TRUE(engine.load_and_build_script(fixture("thing.as"), "yoke")) << messages_of(engine);
  const std::shared_ptr<ASXModule> module = engine.get_module("yoke");
  ASXContext init = module->get_function<void(Thing*)>("init");
  // Looked up with init as its second argument, process runs in init's context rather than one of
  // its own.
  ASXContext process = module->get_function<void(Thing*)>("process", init);
  ASXContext other = module->get_function<void(Thing*)>("init");

  bool deleted = false;
  Thing* thing = new Thing(&deleted);
  init.execute(thing);
  asIScriptContext* const shared = thing->m_context;
  ASSERT_NE(shared, nullptr);
  testing::internal::CaptureStdout();
  process.execute(thing);
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(output, "A script exception occurred: Divide by zero at position (12,3)\n");
  EXPECT_EQ(thing->m_context, shared);
  // The call after a script exception runs in the same context, and a function looked up on its
  // own has a context of its own.
  init.execute(thing);
  EXPECT_EQ(thing->m_context, shared);
  other.execute(thing);
  EXPECT_NE(thing->m_context, shared);
  // All four calls poke, including process, which pokes before its exception.
  EXPECT_EQ(thing->m_pokes, 4);
  thing->release();
  EXPECT_TRUE(deleted);
}

// Each entry function runs away at its first call only and pokes the Thing when it returns.
std::string runaway_script() {
  // The module-wide calls counter lets only the first call run away; rescue catches the engine's
  // overflow and then recurses again, so catching it never ends the recursion.
  std::string script = "int calls = 0;\n"
                       "void nest(int frames) { if (frames > 1) nest(frames - 1); }\n"
                       "void down() { down(); }\n"
                       "void fan(int n) { if (n > 0) { fan(n - 1); fan(n - 1); } }\n"
                       "void rescue() { try { rescue(); } catch {} rescue(); }\n"
                       "void spin(Thing @t) { if (++calls == 1) while (true) {} t.poke(); }\n"
                       "void wide(Thing @t) { if (++calls == 1) fan(60); t.poke(); }\n"
                       "void endless(Thing @t) { if (++calls == 1) down(); t.poke(); }\n"
                       "void caught(Thing @t) { if (++calls == 1) rescue(); t.poke(); }\n";
  // nest(n) nests n calls; with the entry function that calls it, n + 1.
  const auto nesting = [&](const std::string& name, asUINT frames) {
    // Passing frames - 1 to nest makes the whole call, the entry function included, nest exactly
    // frames calls.
    script += "void " + name + "(Thing @t) { if (++calls == 1) nest(" + std::to_string(frames - 1) + "); t.poke(); }\n";
  };
  nesting("deepest", ASXCallWatch::MAX_CALL_DEPTH);
  nesting("too_deep", ASXCallWatch::MAX_CALL_DEPTH + 1);
  return script;
}

TEST(ScriptingTest, CallsThatRunAwayAreAbortedAndTheContextServesAgain) {
  korv::test::TempDir dir;
  const std::string path = (dir / "runaway.as").string();
  korv::test::write_file(path, runaway_script());
  const auto aborted = [&](const std::string& function, const std::string& why) {
    return "The script function void " + function + "(Thing @) of " + path + " " + why + " and was aborted";
  };
  // TIME_BUDGET is a chrono duration whose count is printed as milliseconds.
  const std::string late = "ran for more than " + std::to_string(ASXCallWatch::TIME_BUDGET.count()) + " ms";
  const std::string deep = "nested its calls deeper than " + std::to_string(ASXCallWatch::MAX_CALL_DEPTH);
  struct Case {
    std::string function;
    std::string expected; // "no exception" when the call may finish
  };
  const std::vector<Case> cases = {
      {"spin", aborted("spin", late)},
      // Work without a loop or deep calls runs past the budget all the same.
      {"wide", aborted("wide", late)},
      {"endless", aborted("endless", deep)},
      // The engine's own overflow is a script exception that scripts can catch; the abort is not.
      {"caught", aborted("caught", deep)},
      // The called function and the nested ones, as deep as allowed.
      {"deepest", "no exception"},
      {"too_deep", aborted("too_deep", deep)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    // A fresh module for each, with its count of calls at 0.
    ASXEngine engine;
    register_thing(engine);
    ASSERT_TRUE(engine.load_and_build_script(path, "runaway")) << messages_of(engine);
    // A fresh engine and module per case resets calls to 0, so every case runs away at its own
    // first call.
    ASXContext call = engine.get_module("runaway")->get_function<void(Thing*)>(c.function);
    bool deleted = false;
    Thing* thing = new Thing(&deleted);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(message_of([&] { call.execute(thing); }), c.expected);
    // Only cases aborted for time are timed; an abort for depth may come well before the budget
    // runs out.
    if (c.expected.find(late) != std::string::npos) {
      // The call had its whole budget.
      EXPECT_GE(std::chrono::steady_clock::now() - start, ASXCallWatch::TIME_BUDGET);
    }
    // An aborted call never reaches t.poke, so only the call allowed to finish pokes.
    EXPECT_EQ(thing->m_pokes, c.expected == "no exception" ? 1 : 0);
    // The call kept no reference to the object, even while its context waits for the next call.
    thing->release();
    EXPECT_TRUE(deleted);

    // The next call in the same context runs normally.
    bool nextDeleted = false;
    Thing* next = new Thing(&nextDeleted);
    // calls is now 2, so the entry function skips the runaway part and simply pokes.
    EXPECT_EQ(message_of([&] { call.execute(next); }), "no exception");
    EXPECT_EQ(next->m_pokes, 1);
    next->release();
    EXPECT_TRUE(nextDeleted);
  }
}

TEST(ScriptingTest, GlobalsAreInitialisedAtTheBuildUnlessTheirInitialisersRunAway) {
  korv::test::TempDir dir;
  const std::string runaway = "Initialising the global variables ";
  struct Case {
    std::string name;
    std::string script;
    std::string lastMessage; // empty when the build succeeds
  };
  const std::vector<Case> cases = {
      {"called", "int twice(int n) { return 2 * n; }\nint width = twice(400);\n", ""},
      {"loop", "int spin() { while (true) {} return 0; }\nint width = spin();\n",
       runaway + "ran for more than " + std::to_string(ASXCallWatch::TIME_BUDGET.count()) + " ms and was aborted"},
      {"recursion", "int down() { return down(); }\nint width = down();\n",
       runaway + "nested its calls deeper than " + std::to_string(ASXCallWatch::MAX_CALL_DEPTH) + " and was aborted"},
  };
  // One engine serves every case; the messages are cleared before each build so that each case
  // only sees its own.
  ASXEngine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / (c.name + ".as")).string();
    korv::test::write_file(path, c.script);
    engine.clear_messages();
    const bool built = engine.load_and_build_script(path, c.name);
    const std::string messages = messages_of(engine);
    if (c.lastMessage.empty()) {
      ASSERT_TRUE(built) << messages;
      EXPECT_EQ(*get_global_variable<int>(*engine.get_module(c.name), "width"), 800);
    } else {
      EXPECT_FALSE(built);
      // The abort is the last message of the failed build, filed under the script's path at (0,0).
      const std::string last = path + "(0,0) : ERR : " + c.lastMessage + "\n";
      ASSERT_GE(messages.size(), last.size()) << messages;
      EXPECT_EQ(messages.substr(messages.size() - last.size()), last);
      // The engine names the variable it could not initialise.
      EXPECT_NE(messages.find("Failed to initialize global variable 'width'"), std::string::npos) << messages;
    }
  }
}

// Registering a method before its type, the type twice, or the same method twice each fail with an
// exception.
TEST(ScriptingTest, RegistrationErrors) {
  ASXEngine engine;
  EXPECT_EQ(message_of([&] { register_object_method<Thing>("poke", engine, &Thing::poke); }),
            "Object method poke could not be registered");
  ASXRefType<Thing>::register_type(engine, "Thing");
  EXPECT_EQ(message_of([&] { ASXRefType<Thing>::register_type(engine, "Thing"); }),
            "Unable to register reference type Thing");
  register_object_method<Thing>("poke", engine, &Thing::poke);
  EXPECT_EQ(message_of([&] { register_object_method<Thing>("poke", engine, &Thing::poke); }),
            "Object method poke could not be registered");
}

} // namespace
