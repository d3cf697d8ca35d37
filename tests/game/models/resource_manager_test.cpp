#include "game/models/model_manager.h"
#include "game/models/resource_manager.h"
#include "game/models/sprite.h"

#include "tests/support/message_of.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// Loads a number per name, records the order of the loads and fails for names starting with "x".
class CountingManager : public ResourceManager<int> {
public:
  std::vector<std::string> loads;

  std::shared_ptr<int> load_resource(const std::string& name) override {
    loads.push_back(name);
    if (name.rfind("x", 0) == 0) throw Exception("cannot load " + name);
    return std::make_shared<int>(static_cast<int>(name.size()));
  }
  std::string resource_type() const override { return "counting"; }
};

TEST(ResourceManagerTest, RegisterOnceAndLoadInNameOrder) {
  CountingManager manager;
  for (const char* name : {"lamp", "Crate", "lamp", "barrel"})
    manager.register_resource(name);
  load_all_resources(manager);
  // Byte order puts capitals first.
  EXPECT_EQ(manager.loads, (std::vector<std::string>{"Crate", "barrel", "lamp"}));
  EXPECT_EQ(*manager.get("barrel"), 6);
  // A second walk loads only what is new.
  manager.register_resource("lamp");
  manager.register_resource("anvil");
  load_all_resources(manager);
  EXPECT_EQ(manager.loads.back(), "anvil");
  EXPECT_EQ(manager.loads.size(), 4u);
}

TEST(ResourceManagerTest, NamesThatHoldNothing) {
  CountingManager manager;
  for (const char* name : {"b", "xb", "a", "z"})
    manager.register_resource(name);
  EXPECT_EQ(test::message_of([&] { load_all_resources(manager); }), "cannot load xb");
  EXPECT_EQ(manager.loads, (std::vector<std::string>{"a", "b", "xb"}));
  EXPECT_EQ(*manager.get("b"), 1);
  // Registered but never loaded, and never registered: both refused with the same words.
  EXPECT_EQ(test::message_of([&] { manager.get("z"); }), "This counting manager does not contain a resource named z");
  EXPECT_EQ(test::message_of([&] { manager.get("q"); }), "This counting manager does not contain a resource named q");
  EXPECT_EQ(ModelManager().resource_type(), "model");
  EXPECT_EQ(SpriteManager().resource_type(), "sprite");
}

TEST(ResourceManagerTest, ManagersJoinNamesToTheirFolders) {
  const test::TempDir dir;
  ModelManager models(dir.path());
  models.register_resource("../escape");
  EXPECT_EQ(test::message_of([&] { load_all_resources(models); }),
            "Resource name must not leave its directory: ../escape.material");
  SpriteManager sprites(dir.path());
  sprites.register_resource("gone");
  const std::string message = test::message_of([&] { load_all_resources(sprites); });
  EXPECT_EQ(message.rfind("File Not Found: ", 0), 0u) << message;
  EXPECT_NE(message.find("gone.png"), std::string::npos) << message;
  const SpriteManager fresh;
  EXPECT_EQ(fresh.viewer_position.x, 0);
  EXPECT_EQ(fresh.viewer_position.z, 0);
}

void expect_near(const Vector3d& a, const Vector3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-12);
  EXPECT_NEAR(a.y, b.y, 1e-12);
  EXPECT_NEAR(a.z, b.z, 1e-12);
}

TEST(BillboardTest, CornersFaceTheViewer) {
  struct Case {
    const char* name;
    Vector3d viewer;
    std::array<Vector3d, 4> corners;
  };
  // A 2 wide, 4 high sprite at (10, 0, 0): corners top left, bottom left, bottom right, top right
  // as the viewer sees them.
  const std::vector<Case> cases = {
      {"viewer along +x", {20, 0, 0}, {{{10, -1, 2}, {10, -1, -2}, {10, 1, -2}, {10, 1, 2}}}},
      {"viewer along -y", {10, -5, 0}, {{{9, 0, 2}, {9, 0, -2}, {11, 0, -2}, {11, 0, 2}}}},
      // Straight above or below, the right axis comes from (1, 0, 0) × d: the quad keeps its size.
      {"viewer straight above", {10, 0, 7}, {{{12, 1, 0}, {8, 1, 0}, {8, -1, 0}, {12, -1, 0}}}},
      {"viewer straight below", {10, 0, -7}, {{{12, -1, 0}, {8, -1, 0}, {8, 1, 0}, {12, 1, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto corners = billboard_corners(2, 4, c.viewer, Vector3d(10, 0, 0));
    ASSERT_TRUE(corners);
    for (int i = 0; i < 4; ++i)
      expect_near((*corners)[i], c.corners[i]);
  }
  EXPECT_FALSE(billboard_corners(2, 4, Vector3d(10, 0, 0.0009), Vector3d(10, 0, 0)));
  EXPECT_TRUE(billboard_corners(2, 4, Vector3d(10, 0, 0.0011), Vector3d(10, 0, 0)));
}

} // namespace
} // namespace korv
