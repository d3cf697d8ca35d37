/*
 * Checks how BSP trees are read from section text, written back, built from node lists and
 * searched for the leaf holding a point. A body gives a node count, then one line per node in
 * postorder. An empty leaf E gives its parent and a bracketed polygon list, a solid leaf S gives
 * its parent, and a branch B gives two child positions, a parent and a parenthesised plane; the
 * last line is the root. Failures are compared as exception text from message_of, which gives "no
 * exception" when nothing is thrown.
 */
#include "engine/trees/bsp_tree.h"
#include "engine/trees/find_leaf_index.h"

#include "tests/engine/trees/tree_sections.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korv {
namespace {

using test::message_of;

using test::read_bsp_tree;

// Empty leaf A on the left, solid leaf B beside it, empty leaf C on the right of the root.
const std::string kThreeLeaves = "5\n"
                                 "0 E 2 2 [ 1 2 ]\n"
                                 "1 S 2\n"
                                 "2 B 0 1 4 ( 1 0 0 0 )\n"
                                 "3 E 4 0 [ ]\n"
                                 "4 B 2 3 -1 ( 0 1 0 0 )\n";

// Empty leaves are numbered before solid ones, each group left to right: empty nodes 0 and 3
// become leaves 0 and 1, and solid node 1 becomes leaf 2.
TEST(BSPTreeTest, EmptyLeavesAreNumberedFirstFromLeftToRight) {
  const std::shared_ptr<BSPTree> tree = read_bsp_tree(kThreeLeaves);
  ASSERT_EQ(tree->leaf_count(), 3);
  EXPECT_EQ(tree->empty_leaf_count(), 2);
  const auto leaf_of_node = [&](int node) { return tree->nodes()[node]->as_leaf(); };
  EXPECT_EQ(leaf_of_node(0)->leaf_index(), 0);
  EXPECT_EQ(leaf_of_node(3)->leaf_index(), 1);
  EXPECT_EQ(leaf_of_node(1)->leaf_index(), 2);
  // leaf(i) returns the very object held in the node list, compared here by address.
  EXPECT_EQ(&tree->leaf(2), leaf_of_node(1));
  EXPECT_EQ(tree->leaf(0).polygon_indices(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(tree->leaf(1).polygon_indices().empty());
  EXPECT_TRUE(tree->leaf(2).is_solid());
  EXPECT_EQ(tree->root()->node_index(), 4);
  EXPECT_EQ(tree->root()->parent(), nullptr);
  EXPECT_EQ(tree->nodes()[2]->parent(), tree->root()->as_branch());
  // Valid leaf indices run from 0 to leaf_count() - 1, so both -1 and 3 throw.
  EXPECT_EQ(message_of([&] { tree->leaf(-1); }), "Leaf index out of range");
  EXPECT_EQ(message_of([&] { tree->leaf(3); }), "Leaf index out of range");
}

TEST(BSPTreeTest, SingleSolidLeaf) {
  const std::shared_ptr<BSPTree> tree = read_bsp_tree("1\n0 S -1\n");
  EXPECT_TRUE(tree->root()->is_leaf());
  EXPECT_EQ(tree->leaf(0).leaf_index(), 0);
  EXPECT_EQ(tree->empty_leaf_count(), 0);
}

TEST(BSPTreeTest, WritesWhatItReads) {
  const std::shared_ptr<BSPTree> tree = read_bsp_tree(kThreeLeaves);
  std::ostringstream out;
  tree->save_postorder_text(out);
  EXPECT_EQ(out.str(), kThreeLeaves);
}

// Planes are normalised on reading: ( 1 2 0 3 ) is divided by sqrt(5) ≈ 2.23607, giving 0.447214,
// 0.894427, 0 and 1.34164, which are written to six significant digits.
TEST(BSPTreeTest, PlanesComeBackRoundedToSixDigitsAndRenormalised) {
  const std::shared_ptr<BSPTree> tree = read_bsp_tree("3\n0 E 2 1 [ 4 ]\n1 S 2\n2 B 0 1 -1 ( 1 2 0 3 )\n");
  std::ostringstream out;
  tree->save_postorder_text(out);
  EXPECT_EQ(out.str(), "3\n0 E 2 1 [ 4 ]\n1 S 2\n2 B 0 1 -1 ( 0.447214 0.894427 0 1.34164 )\n");
  // Reading that text again differs only by rounding, hence 1e-6 on a but 1e-5 on d, whose leading
  // digit sits one place higher; the reread normal is unit length again to 1e-15.
  std::istringstream again("BSPTree\n{\n" + out.str() + "}\n");
  const std::shared_ptr<BSPTree> reread = load_bsp_tree_section(again);
  const Plane& before = *tree->root()->as_branch()->splitter();
  const Plane& after = *reread->root()->as_branch()->splitter();
  EXPECT_NEAR(after.a(), before.a(), 1e-6);
  EXPECT_NEAR(after.d(), before.d(), 1e-5);
  EXPECT_NEAR(after.normal().length(), 1, 1e-15);
  EXPECT_EQ(reread->leaf(0).polygon_indices(), (std::vector<int>{4}));
  EXPECT_TRUE(reread->leaf(1).is_solid());
}

// Index and parent tokens are skipped and the polygon count is not checked against the list.
// Positions and parents come from line order and branch children, so node 7 with parent x and
// stated count 5 still loads, and all three are recomputed on writing.
TEST(BSPTreeTest, PolygonCountIsNotComparedAndIndexAndParentTokensAreNotRead) {
  const std::shared_ptr<BSPTree> tree = read_bsp_tree("3\n7  E x 5 [ 1 2 ]\n9 S\n0 B 0 1 z ( 0 0 2 4 )\n");
  EXPECT_EQ(tree->leaf(0).polygon_indices(), (std::vector<int>{1, 2}));
  const Plane& splitter = *tree->root()->as_branch()->splitter();
  EXPECT_EQ(splitter.c(), 1);
  EXPECT_EQ(splitter.d(), 2);
  std::ostringstream out;
  tree->save_postorder_text(out);
  EXPECT_EQ(out.str(), "3\n0 E 2 2 [ 1 2 ]\n1 S 2\n2 B 0 1 -1 ( 0 0 1 2 )\n");
}

TEST(BSPTreeTest, Refusals) {
  const std::string postorder =
      "The BSP nodes are not stored in postorder: the child nodes for this branch have not yet been loaded";
  struct Case {
    std::string body;
    std::string message;
  };
  // A count must be a bare number with no trailing blank or carriage return, and a node line must
  // end right after its closing bracket. A plane needs exactly four values, and child positions
  // must be whole and inside the list. An unknown kind letter such as Q is not refused on its own
  // line. The error comes when a branch names that position, when the last slot holds no root, or
  // when the empty slot is found; that check runs before reachability, since position 0 there is
  // unreachable too.
  const std::vector<Case> cases = {
      {"x\n", "The BSP node count is not a number"},
      {"3 \n", "The BSP node count is not a number"},
      {"1\r\n0 S -1\n", "The BSP node count is not a number"},
      {"0\n", "The BSP tree has no nodes"},
      {"-1\n", "The BSP node count is negative"},
      {"2\n0 S -1\n3\n", "Bad BSP node: 1"},
      {"1\n0\n", "Bad BSP node: 0"},
      {"2\n0 S 1\n1 E -1 0 [ ] x\n", "Bad empty leaf node: 1"},
      {"1\n0 E -1 0 [\n", "Bad empty leaf node: 0"},
      {"1\n0 E -1 0 ( ]\n", "Bad empty leaf node: 0"},
      {"1\n0 E -1 n [ ]\n", "The leaf polygon count is not a number: 0"},
      {"1\n0 E -1 2 [ 1 2x ]\n", "A polygon index is not a number in leaf: 0"},
      {"1\n0 E -1 1 [ 1.5 ]\n", "A polygon index is not a number in leaf: 0"},
      {"3\n0 S 2\n1 S 2\n2 B 0 1 -1 ( 1 0 0 )\n", "Bad branch node: 2"},
      {"3\n0 S 2\n1 S 2\n2 B 0 1 -1 ( 1 0 0 0 0 )\n", "Bad branch node: 2"},
      {"3\n0 S 2\n1 S 2\n2 B 0 1 -1 1 ( 0 0 0 )\n", "Bad branch node: 2"},
      {"3\n0 S 2\n1 S 2\n2 B 0 1 -1 ( 1 0 0 0 ]\n", "Bad branch node: 2"},
      {"3\n0 S 2\n1 S 2\n2 B 0 1 -1 ( 1 0 0 0 )\r\n", "Bad branch node: 2"},
      {"3\n0 S 2\n1 S 2\n2 B 0 1.0 -1 ( 1 0 0 0 )\n", "One of the values was not a number in branch node: 2"},
      {"3\n0 S 2\n1 S 2\n2 B 0 1 -1 ( 1 0 0 d )\n", "One of the values was not a number in branch node: 2"},
      {"3\n0 S 2\n1 S 2\n2 B 0 2 -1 ( 1 0 0 0 )\n", postorder},
      {"3\n0 S 2\n1 S 2\n2 B 0 3 -1 ( 1 0 0 0 )\n", "A child node index is outside the node list in branch node: 2"},
      {"3\n0 S 2\n1 S 2\n2 B -1 1 -1 ( 1 0 0 0 )\n", "A child node index is outside the node list in branch node: 2"},
      {"3\n0 S 2\n1 Q 2\n2 B 0 1 -1 ( 1 0 0 0 )\n", postorder},
      {"3\n0 S 2\n1 S 2\n2 B 0 1 -1 ( 0 0 0 0 )\n", "Invalid Parameter: The plane's normal must be non-zero"},
      {"3\n0 S 2\n1 S 2\n", "Bad BSP node: 2"},
      {"2\n0 S 2\n1 Q\n", "The BSP tree has no root node"},
      // A node that no branch reaches, and a node that two branches claim.
      {"2\n0 S -1\n1 S -1\n", "The BSP node at position 0 is not reached from the root"},
      {"3\n0 S 2\n1 Q 2\n2 S -1\n", "The BSP tree has no node at position 1"},
      {"2\n0 S 1\n1 B 0 0 -1 ( 1 0 0 0 )\n", "The BSP node at position 0 is the child of more than one branch"},
      {"4\n0 S 2\n1 S 2\n2 B 0 1 3 ( 1 0 0 0 )\n3 B 2 0 -1 ( 0 1 0 0 )\n",
       "The BSP node at position 0 is the child of more than one branch"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(message_of([&] { read_bsp_tree(c.body); }), c.message) << c.body;
}

// Node lines are split at blanks only, and their numbers are whole tokens as a stream reads them.
TEST(BSPTreeTest, NumberAndBlankEdgesOfNodeLines) {
  // Extra spaces, one plus sign and leading zeros are accepted in whole numbers, and exponent form
  // and -0 in plane values; this plane already has a unit normal, so a and d stay 1 and 2.5.
  const std::shared_ptr<BSPTree> tree =
      read_bsp_tree("3\n  0 E 2 +2 [  +1 02 ] \n1 S 2\n2  B +0  +1 -1 ( 1e0 -0 0 +2.5 )  \n");
  EXPECT_EQ(tree->leaf(0).polygon_indices(), (std::vector<int>{1, 2}));
  const Plane& splitter = *tree->root()->as_branch()->splitter();
  EXPECT_EQ(splitter.a(), 1);
  EXPECT_EQ(splitter.d(), 2.5);

  const std::string leaves = "3\n0 S 2\n1 S 2\n";
  const std::string value = "One of the values was not a number in branch node: 2";
  struct Case {
    std::string body;
    std::string message;
  };
  // Plane values refuse hex, inf, nan and trailing letters, while child positions also refuse
  // exponent form and a doubled sign. A tab is not a separator: inside a branch line it breaks the
  // line's shape, and after the first position it leaves that line without a known kind, so the
  // branch finds position 0 unbuilt.
  const std::vector<Case> cases = {
      {leaves + "2 B 0 1 -1 ( 0x1 0 0 0 )\n", value},
      {leaves + "2 B 0 1 -1 ( inf 0 0 0 )\n", value},
      {leaves + "2 B 0 1 -1 ( 1 nan 0 0 )\n", value},
      {leaves + "2 B 0 1 -1 ( 1 0 0 1e5x )\n", value},
      {leaves + "2 B 0x0 1 -1 ( 1 0 0 0 )\n", value},
      {leaves + "2 B 0 1e0 -1 ( 1 0 0 0 )\n", value},
      {leaves + "2 B 0 ++1 -1 ( 1 0 0 0 )\n", value},
      {leaves + "2 B 0 1 -1\t( 1 0 0 0 )\n", "Bad branch node: 2"},
      {leaves + "2 B 0 1 -1 ( 1\t0 0 0 )\n", "Bad branch node: 2"},
      {"3\n0\tS 2\n1 S 2\n2 B 0 1 -1 ( 1 0 0 0 )\n",
       "The BSP nodes are not stored in postorder: the child nodes for this branch have not yet been loaded"},
      {"1\n0 E -1 1 [ 0x1 ]\n", "A polygon index is not a number in leaf: 0"},
      {"1\n0 E -1 1 [ 1\t]\n", "Bad empty leaf node: 0"},
      {"1\n0 E -1 1 [ 1 ]\r\n", "Bad empty leaf node: 0"},
      {"1\n0 E -1 1e0 [ 1 ]\n", "The leaf polygon count is not a number: 0"},
      {"1\n0 E -1 +1 [ 1 ]\n", "no exception"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(message_of([&] { read_bsp_tree(c.body); }), c.message) << c.body;
}

// The header and brace lines must match exactly, with no trailing blank or carriage return.
// Running out of input names the item expected next, and an extra node line where } belongs is
// refused.
TEST(BSPTreeTest, SectionFraming) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"BSPTree\n{\n1\n0 S -1\n}\n", "no exception"},
      {"BSPTree \n{\n1\n0 S -1\n}\n", "Expected BSPTree"},
      {"BSPTree\n{\r\n1\n0 S -1\n}\n", "Expected {"},
      {"BSPTree\n{\n1\n0 S -1\n", "Unexpected EOF whilst trying to read }"},
      {"BSPTree\n{\n3\n0 S 2\n", "Unexpected EOF whilst trying to read BSP node 1"},
      {"BSPTree\n{\n", "Unexpected EOF whilst trying to read BSP node count"},
      {"BSPTree\n{\n1\n0 S -1\n0 S -1\n}\n", "Expected }"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(message_of([&] { load_bsp_tree_section(in); }), c.message) << c.text;
  }
}

// In a node list built directly, position i must hold the node with index i, and each branch's
// children must be the very objects listed before it. stranger shares a's index 0 but is another
// object, so other is refused.
TEST(BSPTreeTest, BuiltTreesMustBeOneTree) {
  const auto a = BSPLeaf::make_solid_leaf(0);
  const auto b = BSPLeaf::make_empty_leaf(1, {});
  const auto splitter = std::make_shared<Plane>(1, 0, 0, 0);
  const auto root = std::make_shared<BSPBranch>(2, a, b, splitter);
  EXPECT_EQ(message_of([&] { BSPTree({a, b, root}); }), "no exception");
  EXPECT_EQ(message_of([&] { BSPTree({}); }), "The BSP tree has no nodes");
  EXPECT_EQ(message_of([&] { BSPTree({b, a, root}); }), "The BSP node at position 0 has the node index 1");
  const auto stranger = BSPLeaf::make_solid_leaf(0);
  const auto other = std::make_shared<BSPBranch>(2, stranger, b, splitter);
  EXPECT_EQ(message_of([&] {
              BSPTree({a, b, other});
            }),
            "The children of the BSP branch at position 2 are not nodes of the list standing before it");
  EXPECT_EQ(message_of([&] { BSPBranch(2, a, nullptr, splitter); }),
            "Invalid Parameter: A branch needs two children and a splitter");
}

// Points up to 0.001 behind a splitter count as in front: an x or y of -0.0009 stays on the front
// side, while -0.002 falls behind. The origin lies on both planes and reaches A.
TEST(FindLeafIndexTest, PointsOnAndNearSplitters) {
  const std::shared_ptr<BSPTree> tree = read_bsp_tree(kThreeLeaves);
  struct Case {
    Vector3d point;
    int leaf;
  };
  // The root splits at y = 0 (A and B in front), its left branch at x = 0 (A in front).
  const std::vector<Case> cases = {
      {{1, 1, 0}, 0},       {{-1, 1, 0}, 2},     {{1, -1, 0}, 1},      {{-1, -1, 5}, 1},      {{0, 0, 0}, 0},
      {{-0.0009, 1, 0}, 0}, {{-0.002, 1, 0}, 2}, {{1, -0.0009, 0}, 0}, {{-1, -0.0009, 0}, 2}, {{1, -0.002, 0}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_leaf_index(c.point, tree), c.leaf) << c.point;
  }
}

} // namespace
} // namespace korv
