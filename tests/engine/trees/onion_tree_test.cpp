/*
 * Checks onion trees, which read like BSP trees but put a map count line before the node count.
 * Each leaf gives a parenthesised string of 0s and 1s, one per map, instead of an E or S kind.
 * Tests read bodies through read_onion_tree and check leaf numbering, per-map solidity, written
 * text, refusal messages and section framing.
 */
#include "engine/trees/find_leaf_index.h"
#include "engine/trees/onion_tree.h"

#include "tests/engine/trees/tree_sections.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korv {
namespace {

using test::message_of;

using test::read_onion_tree;

// Three maps; the left leaf is solid in every map, the right one in map 1 only.
const std::string kTwoLeaves = "3\n"
                               "3\n"
                               "0 ( 111 ) 2 0 [ ]\n"
                               "1 ( 010 ) 2 2 [ 4 7 ]\n"
                               "2 B 0 1 -1 ( 0 0 1 0.5 )\n";

// Unlike BSP leaves, onion leaves are numbered only by position order, left 0 and right 1.
// Character i of a descriptor is the solidity in map i, so 010 is solid only in map 1.
TEST(OnionTreeTest, LeavesAreNumberedLeftToRightWhateverTheirSolidity) {
  const std::shared_ptr<OnionTree> tree = read_onion_tree(kTwoLeaves);
  EXPECT_EQ(tree->map_count(), 3);
  ASSERT_EQ(tree->leaf_count(), 2);
  EXPECT_EQ(tree->nodes()[0]->as_leaf()->leaf_index(), 0);
  EXPECT_EQ(tree->nodes()[1]->as_leaf()->leaf_index(), 1);
  const OnionLeaf& right = tree->leaf(1);
  EXPECT_FALSE(right.is_solid(0));
  EXPECT_TRUE(right.is_solid(1));
  EXPECT_FALSE(right.is_solid(2));
  EXPECT_TRUE(tree->leaf(0).is_solid(2));
  EXPECT_EQ(right.polygon_indices(), (std::vector<int>{4, 7}));
  EXPECT_EQ(message_of([&] { right.is_solid(3); }), "The onion leaf has no solidity bit for map 3");
  EXPECT_EQ(message_of([&] { tree->leaf(2); }), "Leaf index out of range");
  // The splitter ( 0 0 1 0.5 ) is the plane z = 0.5, with the left leaf in front. z = 0.4995 is
  // within 0.001 behind it and still counts as front, while 0.498 is 0.002 behind and reaches the
  // right leaf.
  EXPECT_EQ(find_leaf_index(Vector3d(0, 0, 0.4995), tree), 0);
  EXPECT_EQ(find_leaf_index(Vector3d(0, 0, 0.498), tree), 1);
}

TEST(OnionTreeTest, WritesWhatItReads) {
  const std::shared_ptr<OnionTree> tree = read_onion_tree(kTwoLeaves);
  std::ostringstream out;
  tree->root()->output(out);
  // output on the root writes only the node lines; substr(4) drops the four characters of the map
  // count and node count lines.
  EXPECT_EQ(out.str(), kTwoLeaves.substr(4));
}

TEST(OnionTreeTest, Refusals) {
  const std::string postorder =
      "The onion nodes are not stored in postorder: the child nodes for this branch have not yet been loaded";
  struct Case {
    std::string body;
    std::string message;
  };
  // The first body is accepted, so each later one fails on a single change. A } read as a node
  // line is a bad node, and an E leaf is refused outright. A descriptor must have exactly
  // map-count characters, each 0 or 1, so with zero maps even a one-character descriptor fails.
  const std::vector<Case> cases = {
      {"3\n1\n0 ( 010 ) -1 0 [ ]\n", "no exception"},
      {"x\n1\n", "The map count is not a number"},
      {"-1\n1\n", "The map count is negative"},
      {"3\n1 \n", "The onion node count is not a number"},
      {"3\n0\n", "The onion tree has no nodes"},
      {"3\n-2\n", "The onion node count is negative"},
      {"3\n1\n0\n", "Bad onion node: 0"},
      {"3\n2\n0 ( 010 ) 1 0 [ ]\n}\n", "Bad onion node: 1"},
      {"3\n1\n0 ( 010 ) -1 0 [\n", "Bad leaf node: 0"},
      {"3\n1\n0 ( 010 ) -1 0 [ ] x\n", "Bad leaf node: 0"},
      {"3\n1\n0 [ 010 ) -1 0 [ ]\n", "Bad leaf node: 0"},
      {"3\n1\n0 ( 010 ] -1 0 [ ]\n", "Bad leaf node: 0"},
      {"3\n1\n0 ( 010 ) -1 0 ( ]\n", "Bad leaf node: 0"},
      {"1\n1\n0 E -1 0 [ ]\n", "Bad leaf node: 0"},
      {"3\n1\n0 ( 01 ) -1 0 [ ]\n", "Bad leaf solidity descriptor: 0"},
      {"3\n1\n0 ( 0102 ) -1 0 [ ]\n", "Bad leaf solidity descriptor: 0"},
      {"3\n1\n0 ( 0a0 ) -1 0 [ ]\n", "Bad leaf solidity descriptor: 0"},
      {"0\n1\n0 ( 0 ) -1 0 [ ]\n", "Bad leaf solidity descriptor: 0"},
      {"3\n1\n0 ( 010 ) -1 z [ ]\n", "The leaf polygon count is not a number: 0"},
      {"3\n1\n0 ( 010 ) -1 1 [ - ]\n", "A polygon index is not a number in leaf: 0"},
      {"1\n3\n0 ( 0 ) 2 0 [ ]\n1 ( 1 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 )\n", "Bad branch node: 2"},
      {"1\n3\n0 ( 0 ) 2 0 [ ]\n1 ( 1 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 1 0 1 )\n", "Bad branch node: 2"},
      {"1\n3\n0 ( 0 ) 2 0 [ ]\n1 ( 1 ) 2 0 [ ]\n2 B 0 x -1 ( 0 0 1 0 )\n",
       "One of the values was not a number in branch node: 2"},
      {"1\n3\n0 ( 0 ) 2 0 [ ]\n1 ( 1 ) 2 0 [ ]\n2 B 0 2 -1 ( 0 0 1 0 )\n", postorder},
      {"1\n3\n0 ( 0 ) 2 0 [ ]\n1 ( 1 ) 2 0 [ ]\n2 B 0 7 -1 ( 0 0 1 0 )\n",
       "A child node index is outside the node list in branch node: 2"},
      {"1\n2\n0 ( 0 ) -1 0 [ ]\n1 ( 1 ) -1 0 [ ]\n", "The onion node at position 0 is not reached from the root"},
      {"1\n2\n0 ( 0 ) 1 0 [ ]\n1 B 0 0 -1 ( 0 0 1 0 )\n",
       "The onion node at position 0 is the child of more than one branch"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(message_of([&] { read_onion_tree(c.body); }), c.message) << c.body;
}

// Node lines are split at blanks only, and their numbers are whole tokens as a stream reads them.
TEST(OnionTreeTest, NumberAndBlankEdgesOfNodeLines) {
  // Extra blanks, +0, +4, 07, 1e0 and .5 are accepted; below, a tab, a trailing carriage return,
  // 0x0 as a count, 1e0 as a polygon index and inf as a plane value are not.
  const std::shared_ptr<OnionTree> tree =
      read_onion_tree("3\n3\n 0  ( 111 ) 2 +0 [ ] \n1 ( 010 ) 2 2 [ +4  07 ]\n2 B +0 1 -1 ( 0 0 1e0 .5 ) \n");
  EXPECT_EQ(tree->leaf(1).polygon_indices(), (std::vector<int>{4, 7}));
  EXPECT_EQ(tree->root()->as_branch()->splitter()->d(), 0.5);

  struct Case {
    std::string body;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"3\n1\n0 (\t010 ) -1 0 [ ]\n", "Bad leaf node: 0"},
      {"3\n1\n0 ( 010\t) -1 0 [ ]\n", "Bad leaf node: 0"},
      {"3\n1\n0 ( 010 ) -1 0 [ ]\r\n", "Bad leaf node: 0"},
      {"3\n1\n0 ( 010 ) -1 0x0 [ ]\n", "The leaf polygon count is not a number: 0"},
      {"3\n1\n0 ( 010 ) -1 1 [ 1e0 ]\n", "A polygon index is not a number in leaf: 0"},
      {"1\n3\n0 ( 0 ) 2 0 [ ]\n1 ( 1 ) 2 0 [ ]\n2 B 0 1 -1 ( 0 0 inf 0 )\n",
       "One of the values was not a number in branch node: 2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(message_of([&] { read_onion_tree(c.body); }), c.message) << c.body;
}

// Here the header is refused for a carriage return after OnionTree, and missing input names the
// item expected next.
TEST(OnionTreeTest, SectionFraming) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"OnionTree\n{\n1\n1\n0 ( 1 ) -1 0 [ ]\n}\n", "no exception"},
      {"OnionTree\r\n{\n1\n1\n0 ( 1 ) -1 0 [ ]\n}\n", "Expected OnionTree"},
      {"OnionTree\n{\n1\n1\n0 ( 1 ) -1 0 [ ]\n", "Unexpected EOF whilst trying to read }"},
      {"OnionTree\n{\n1\n2\n0 ( 1 ) -1 0 [ ]\n", "Unexpected EOF whilst trying to read onion node 1"},
      {"OnionTree\n{\n1\n", "Unexpected EOF whilst trying to read onion node count"},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    EXPECT_EQ(message_of([&] { load_onion_tree_section(in); }), c.message) << c.text;
  }
}

// A leaf built directly must carry a bitset as long as the tree's map count: two bits pass with
// two maps and fail with three.
TEST(OnionTreeTest, BuiltTreesNeedOneBitPerMap) {
  const auto leaf = std::make_shared<OnionLeaf>(0, boost::dynamic_bitset<>(2), std::vector<int>{});
  EXPECT_EQ(message_of([&] { OnionTree({leaf}, 2); }), "no exception");
  EXPECT_EQ(message_of([&] { OnionTree({leaf}, 3); }),
            "The onion leaf at position 0 does not have one solidity bit per map");
}

} // namespace
} // namespace korv
