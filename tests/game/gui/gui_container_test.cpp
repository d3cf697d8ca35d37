/*
 * Tests the GUI layout code: Extents containment, GUIContainer<ExplicitLayout> placing children
 * relative to its own corner, the Screen singleton built on that container, and component_viewport
 * turning top-down extents into a bottom-up viewport. Adding or clearing children takes effect
 * only at the next fit, and render draws the fitted children in the order they were added.
 */
#include "game/gui/gui_container.h"

#include "game/gui/screen.h"
#include "game/gui/viewport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korv {
namespace {

// A component that writes its name to a log when drawn.
class Probe : public GUIComponent {
public:
  // Holds a reference to the log, so the log must outlive the probe; each render appends the name,
  // which shows which children were drawn and in what order.
  Probe(std::vector<std::string>& log, const std::string& name) : m_log(log), m_name(name) {}
  void render() override { m_log.push_back(m_name); }

private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

// Extents reads as left, top, right, bottom: both corners (10, 20) and (30, 40) are inside, and
// one step past any edge, such as x = 9 or y = 41, is outside.
TEST(ExtentsTest, BothEdgesAreInside) {
  const Extents e{10, 20, 30, 40};
  struct Case {
    int x, y;
    bool inside;
  };
  const std::vector<Case> cases = {{10, 20, true},  {30, 40, true},  {20, 30, true},  {9, 30, false},
                                   {31, 30, false}, {20, 19, false}, {20, 41, false}, {-1, -1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(e.contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST(GUIContainerTest, ChildrenAreMovedByTheContainersCorner) {
  std::vector<std::string> log;
  GUIContainer<ExplicitLayout> container;
  auto a = std::make_shared<Probe>(log, "a");
  Probe* b = new Probe(log, "b");
  container.add(a, Extents{10, 10, 110, 60});
  container.add(b, Extents{-5, 0, 5, 1}); // the container takes this pointer over
  // Adding only records the child, which has no extents until the container is fit.
  EXPECT_EQ(a->extents(), nullptr);

  container.fit(Extents{100, 200, 900, 800}, nullptr);
  ASSERT_NE(a->extents(), nullptr);
  // Each edge moves by the container's corner: 10 + 100 = 110, 10 + 200 = 210, 110 + 100 = 210 and
  // 60 + 200 = 260. Negative offsets are not clipped, so b's left edge is -5 + 100 = 95.
  EXPECT_EQ(*a->extents(), (Extents{110, 210, 210, 260}));
  EXPECT_EQ(*b->extents(), (Extents{95, 200, 105, 201}));
  EXPECT_EQ(a->container(), &container);
  EXPECT_EQ(*container.extents(), (Extents{100, 200, 900, 800}));
  EXPECT_EQ(container.container(), nullptr);

  container.render();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(GUIContainerTest, ChangesShowOnlyAfterTheNextFit) {
  std::vector<std::string> log;
  GUIContainer<ExplicitLayout> container;
  container.add(std::make_shared<Probe>(log, "first"), Extents{0, 0, 10, 10});
  container.fit(Extents{0, 0, 100, 100}, nullptr);

  auto late = std::make_shared<Probe>(log, "late");
  container.add(late, Extents{0, 0, 10, 10});
  // The fitted list stays as it was at the last fit, so neither this add nor the clear below
  // changes what render draws.
  container.render();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_EQ(late->extents(), nullptr);

  container.clear();
  container.render();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));

  // The clear also dropped the pending "late", so it is added again; offsets 1, 2, 3, 4 from the
  // corner (10, 10) give 11, 12, 13, 14.
  container.add(late, Extents{1, 2, 3, 4});
  container.fit(Extents{10, 10, 100, 100}, nullptr);
  log.clear();
  container.render();
  EXPECT_EQ(log, (std::vector<std::string>{"late"}));
  EXPECT_EQ(*late->extents(), (Extents{11, 12, 13, 14}));
}

TEST(GUIContainerTest, NestedContainersAddUpTheirCorners) {
  std::vector<std::string> log;
  auto inner = std::make_shared<GUIContainer<ExplicitLayout>>();
  auto leaf = std::make_shared<Probe>(log, "leaf");
  inner->add(leaf, Extents{1, 1, 2, 2});
  GUIContainer<ExplicitLayout> outer;
  outer.add(inner, Extents{10, 20, 30, 40});
  outer.fit(Extents{100, 100, 200, 200}, nullptr);
  EXPECT_EQ(*inner->extents(), (Extents{110, 120, 130, 140}));
  EXPECT_EQ(inner->container(), &outer);
  // The leaf's offset adds to the inner container's fitted corner, which already includes the
  // outer one: 1 + 110 = 111 and 1 + 120 = 121.
  EXPECT_EQ(*leaf->extents(), (Extents{111, 121, 112, 122}));
  EXPECT_EQ(leaf->container(), inner.get());
}

TEST(ScreenTest, IsOneObjectWithItsOwnExtents) {
  Screen& screen = Screen::instance();
  screen.set_extents(Extents{0, 0, 800, 600});
  ASSERT_NE(Screen::instance().own_extents(), nullptr);
  EXPECT_EQ(*Screen::instance().own_extents(), (Extents{0, 0, 800, 600}));

  std::vector<std::string> log;
  auto child = std::make_shared<Probe>(log, "child");
  // Screen::instance returns one shared object, so it is cleared before use and cleared and refit
  // at the end, leaving no child for later tests.
  screen.clear();
  screen.add(child, *screen.own_extents());
  screen.fit(*screen.own_extents(), nullptr);
  EXPECT_EQ(*child->extents(), (Extents{0, 0, 800, 600}));
  EXPECT_EQ(static_cast<GUIComponent*>(child->container()), static_cast<GUIComponent*>(&screen));
  screen.clear();
  screen.fit(*screen.own_extents(), nullptr);
  EXPECT_TRUE(screen.fitted_children().empty());
}

TEST(ViewportTest, WindowYIsTurnedUpwards) {
  struct Case {
    Extents extents;
    int screenHeight;
    Viewport expected;
  };
  // y is counted from the bottom: bottom edge 550 on a 600-high screen gives 600 - 550 = 50, width
  // 750 - 50 = 700 and height 550 - 75 = 475.
  const std::vector<Case> cases = {
      {{50, 75, 750, 550}, 600, {50, 50, 700, 475}},
      {{0, 0, 800, 600}, 600, {0, 0, 800, 600}},
      {{240, 184, 560, 269}, 600, {240, 331, 320, 85}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(component_viewport(c.extents, c.screenHeight), c.expected);
}

} // namespace
} // namespace korv
