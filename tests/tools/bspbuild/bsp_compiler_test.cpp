#include "tools/bspbuild/build_bsp_file.h"
#include "tools/common/geometry/tool_polygons.h"

#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace korv {
namespace {

using test::message_of;
using ColPolys = std::vector<std::shared_ptr<CollisionPolygon>>;

std::shared_ptr<CollisionPolygon> col(const std::vector<Vector3d>& vertices) {
  return std::make_shared<CollisionPolygon>(vertices, ColPolyAuxData(0, false));
}

// The tree in its written form, which shows node kinds, children, leaf contents and planes.
std::string tree_text(const BSPTree& tree) {
  std::ostringstream out;
  tree.save_postorder_text(out);
  return out.str();
}

std::string compile(const ColPolys& geometry, const ColPolys& hints = {}, double weight = 4.0) {
  BSPCompiler<CollisionPolygon> compiler(geometry, hints, weight);
  compiler.build_tree();
  return tree_text(*compiler.tree());
}

// The inward-facing faces of the box from (0, 0, 0) to (1, 1, 1).
ColPolys box() { return load_bare_polygon_file<CollisionPolygon>(test::data_file("tools/box.txt").string()); }

TEST(BSPCompilerTest, OneTriangle) {
  const auto triangle = load_bare_polygon_file<TexturedPolygon>(test::data_file("tools/triangle.txt").string());
  BSPCompiler<TexturedPolygon> compiler(triangle, {}, 4.0);
  compiler.build_tree();
  EXPECT_EQ(tree_text(*compiler.tree()), "3\n0 E 2 1 [ 0 ]\n1 S 2\n2 B 0 1 -1 ( 0 0 1 0 )\n");
  ASSERT_EQ(compiler.polygons().size(), 1u);
  EXPECT_EQ(compiler.polygons()[0], triangle[0]);
  EXPECT_EQ(compiler.tree()->empty_leaf_count(), 1);
}

TEST(BSPCompilerTest, ClosedBoxIsAChainEndingInOneEmptyLeaf) {
  EXPECT_EQ(compile(box()), "13\n0 E 2 6 [ 0 1 2 3 4 5 ]\n1 S 2\n2 B 0 1 4 ( -1 0 0 -1 )\n3 S 4\n"
                            "4 B 2 3 6 ( 1 0 0 0 )\n5 S 6\n6 B 4 5 8 ( 0 -1 0 -1 )\n7 S 8\n"
                            "8 B 6 7 10 ( 0 1 0 0 )\n9 S 10\n10 B 8 9 12 ( 0 0 -1 -1 )\n11 S 12\n"
                            "12 B 10 11 -1 ( 0 0 1 0 )\n");
}

std::shared_ptr<CollisionPolygon> square_at_height(double z, double x0 = 0) {
  return col({{x0, 0, z}, {x0 + 1, 0, z}, {x0 + 1, 1, z}, {x0, 1, z}});
}

TEST(BSPCompilerTest, CoplanarPolygonsGoToTheSideTheyFace) {
  // The floor (0) is chosen; the square beside it in its plane (1) faces down and goes behind it,
  // where the square below (3) makes it part of an empty leaf. The wall (2) faces -y.
  const ColPolys polygons = {square_at_height(0), col({{2, 0, 0}, {2, 1, 0}, {3, 1, 0}, {3, 0, 0}}),
                             col({{0, 0, 1}, {1, 0, 1}, {1, 0, 2}}), square_at_height(-1)};
  EXPECT_EQ(compile(polygons), "7\n0 E 2 1 [ 2 ]\n1 S 2\n2 B 0 1 6 ( 0 -1 0 0 )\n3 E 5 2 [ 1 3 ]\n4 S 5\n"
                               "5 B 3 4 6 ( 0 0 1 -1 )\n6 B 2 5 -1 ( 0 0 1 0 )\n");
}

TEST(BSPCompilerTest, StraddlingPolygonKeepsItsIndexBehindAndAppendsItsFront) {
  const ColPolys polygons = {square_at_height(0), col({{0.5, 0, -1}, {0.5, 1, -1}, {0.5, 1, 1}, {0.5, 0, 1}})};
  BSPCompiler<CollisionPolygon> compiler(polygons, {}, 4.0);
  compiler.build_tree();
  const auto& result = compiler.polygons();
  ASSERT_GE(result.size(), 3u);
  for (const auto& vertex : result[1]->vertices())
    EXPECT_LE(vertex.z, 0);
  for (const auto& vertex : result[2]->vertices())
    EXPECT_GE(vertex.z, 0);
  // The root splits at the floor; the front piece of the wall is found under its front child.
  const auto* root = compiler.tree()->root()->as_branch();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->splitter()->c(), 1);
  std::vector<const BSPNode*> pending{root->left().get()};
  bool found = false;
  while (!pending.empty()) {
    const BSPNode* node = pending.back();
    pending.pop_back();
    if (const auto* branch = node->as_branch()) {
      pending.push_back(branch->left().get());
      pending.push_back(branch->right().get());
    } else {
      for (const int index : node->as_leaf()->polygon_indices())
        found = found || index == 2;
    }
  }
  EXPECT_TRUE(found);
}

TEST(BSPCompilerTest, SplitWeightTradesBalanceAgainstSplits) {
  // The floor balances the squares above and below but cuts the wall; the lowest square cuts
  // nothing but has everything in front of it.
  const ColPolys polygons = {square_at_height(0), square_at_height(1), square_at_height(-1),
                             col({{20, 0, -1}, {20, 1, -1}, {20, 1, 2}})};
  const auto root_d = [&](double weight) {
    BSPCompiler<CollisionPolygon> compiler(polygons, {}, weight);
    compiler.build_tree();
    const Plane& splitter = *compiler.tree()->root()->as_branch()->splitter();
    EXPECT_EQ(splitter.c(), 1);
    return splitter.d();
  };
  EXPECT_EQ(root_d(0), 0);
  EXPECT_EQ(root_d(4), -1);
}

TEST(BSPCompilerTest, HintsSplitEmptySpaceButNeverBecomeLeafContents) {
  const auto hall = load_bare_polygon_file<TexturedPolygon>(test::data_file("tools/hall.txt").string());
  const auto hints = load_bare_polygon_file<TexturedPolygon>(test::data_file("tools/hall_hint.txt").string());
  BSPCompiler<TexturedPolygon> compiler(hall, hints, 4.0);
  compiler.build_tree();
  const auto& polygons = compiler.polygons();
  EXPECT_EQ(polygons[hall.size()]->auxiliary_data(), "HINT");
  EXPECT_EQ(compiler.tree()->empty_leaf_count(), 2);
  for (const BSPLeaf* leaf : compiler.tree()->leaves()) {
    for (const int index : leaf->polygon_indices())
      EXPECT_NE(polygons[index]->auxiliary_data(), "HINT");
  }
}

TEST(BSPCompilerTest, LeafWithoutKnownSolidity) {
  EXPECT_EQ(message_of([] { compile({}); }), "Unknown solidity descriptor for leaf");
  EXPECT_EQ(message_of([] { compile({}, {square_at_height(0)}); }), "Unknown solidity descriptor for leaf");
}

TEST(BSPCompilerTest, ChooseSplitPolyKeepsEarliestOfEqualScores) {
  BSPCompiler<CollisionPolygon> compiler(box(), {}, 4.0);
  using Entry = BSPCompiler<CollisionPolygon>::PolyIndex;
  const auto chosen = compiler.choose_split_poly({{3, true, false}, {1, true, false}, {0, false, false}});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->index, 3);
  EXPECT_FALSE(compiler.choose_split_poly(std::vector<Entry>{{0, false, false}, {1, false, false}}));
}

// The choice against a plain scoring of every candidate, on random triangles with hints among them.
TEST(BSPCompilerTest, ChooseSplitPolyAgreesWithPlainScoring) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> coordinate(0, 10);
  ColPolys polygons;
  while (polygons.size() < 60) {
    const Vector3d a(coordinate(random), coordinate(random), coordinate(random));
    const Vector3d b(coordinate(random), coordinate(random), coordinate(random));
    const Vector3d c(coordinate(random), coordinate(random), coordinate(random));
    if (cross(b - a, c - a).length() > 1) polygons.push_back(col({a, b, c}));
  }
  using Entry = BSPCompiler<CollisionPolygon>::PolyIndex;
  for (const double weight : {0.0, 0.5, 4.0, 50.0, -1.0}) {
    for (int trial = 0; trial < 20; ++trial) {
      BSPCompiler<CollisionPolygon> compiler(polygons, {}, weight);
      std::vector<Entry> list;
      for (int i = 0; i < 60; ++i) {
        if (random() % 3 != 0) list.push_back({i, random() % 5 != 0, random() % 6 == 0});
      }
      double best = 2147483647;
      int expected = -1;
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].splitCandidate) continue;
        const Plane plane = make_plane(*polygons[list[i].index]);
        int balance = 0, splits = 0;
        for (std::size_t j = 0; j < list.size(); ++j) {
          if (j == i || list[j].isHint) continue;
          const PlaneClassification side = classify_polygon_against_plane(*polygons[list[j].index], plane);
          balance += side == CP_FRONT ? 1 : side == CP_BACK ? -1 : 0;
          splits += side == CP_STRADDLE ? 1 : 0;
        }
        const double score = std::abs(balance) + weight * splits + (list[i].isHint ? 100000 : 0);
        if (score < best) {
          best = score;
          expected = list[i].index;
        }
      }
      const auto chosen = compiler.choose_split_poly(list);
      EXPECT_EQ(chosen ? chosen->index : -1, expected) << weight << " " << trial;
    }
  }
}

} // namespace
} // namespace korv
