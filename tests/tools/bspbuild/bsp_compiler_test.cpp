/*
 * Tests the BSP compiler on collision and textured polygons. Small inputs are checked against the
 * exact written tree, and others check where split pieces land in the polygon list, how the split
 * weight moves the root, that hints split space without entering leaves, and the error for a leaf
 * of unknown solidity. PlainBuild restates the compiler as a direct recursion that rescores every
 * candidate at each node. The last tests require the compiler's choice of splitter, its trees and
 * its polygon lists to match that recursion on generated rooms and random triangles.
 */
#include "tools/bspbuild/build_bsp_file.h"
#include "tools/common/geometry/tool_polygons.h"

#include "tests/tools/support/box_faces.h"
#include "tests/tools/support/tool_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <sstream>

namespace korv {
namespace {

using test::message_of;
using ColPolys = std::vector<std::shared_ptr<CollisionPolygon>>;

// Every test polygon carries the same auxiliary data, so polygons differ only in their vertices.
std::shared_ptr<CollisionPolygon> col(const std::vector<Vector3d>& vertices) {
  return std::make_shared<CollisionPolygon>(vertices, ColPolyAuxData(0, false));
}

// The faces of the box, facing inwards (a room) or outwards (a pillar standing floor to ceiling).
ColPolys box_faces(const Vector3d& lo, const Vector3d& hi, bool inwards) {
  // One quad per face, in the order for_each_box_face gives them.
  ColPolys faces;
  test::for_each_box_face(lo, hi, inwards,
                          [&](const Vector3d& a, const Vector3d& b, const Vector3d& c, const Vector3d& d) {
                            faces.push_back(col({a, b, c, d}));
                          });
  return faces;
}

// The tree in its written form, which shows node kinds, children, leaf contents and planes.
std::string tree_text(const BSPTree& tree) {
  std::ostringstream out;
  tree.save_postorder_text(out);
  return out.str();
}

std::string compile(const ColPolys& geometry, const ColPolys& hints = {}, double weight = 4.0) {
  // Hints are passed apart from the geometry; the weight multiplies the number of polygons a
  // candidate plane would cut when it is scored, as PlainBuild::choose shows.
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
  // The text is a node count and then one line per node, children before parents. The empty leaf 0
  // lists polygon 0 and the solid leaf 1 lists none. Branch 2 names them as its front and back
  // children and has no parent (-1), and its plane is z = 0.
  EXPECT_EQ(tree_text(*compiler.tree()), "3\n0 E 2 1 [ 0 ]\n1 S 2\n2 B 0 1 -1 ( 0 0 1 0 )\n");
  ASSERT_EQ(compiler.polygons().size(), 1u);
  // The same pointer: a polygon that no plane cuts is passed through, not rebuilt.
  EXPECT_EQ(compiler.polygons()[0], triangle[0]);
  EXPECT_EQ(compiler.tree()->empty_leaf_count(), 1);
}

TEST(BSPCompilerTest, ClosedBoxIsAChainEndingInOneEmptyLeaf) {
  // Each face of an inward box has the other five in front of it. So every chosen face leaves a
  // solid leaf behind it and the rest in front, and the chain ends in one empty leaf holding all
  // six faces.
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
  // Coplanar polygons go on without their candidate flag, as in PlainBuild, so the floor's plane
  // is not chosen again below it; branch 5 is the plane z = -1 of square 3.
  EXPECT_EQ(compile(polygons), "7\n0 E 2 1 [ 2 ]\n1 S 2\n2 B 0 1 6 ( 0 -1 0 0 )\n3 E 5 2 [ 1 3 ]\n4 S 5\n"
                               "5 B 3 4 6 ( 0 0 1 -1 )\n6 B 2 5 -1 ( 0 0 1 0 )\n");
}

TEST(BSPCompilerTest, StraddlingPolygonKeepsItsIndexBehindAndAppendsItsFront) {
  // The wall at x = 0.5 spans z from -1 to 1, and the floor spans x from 0 to 1, so each cuts the
  // other. Both score |0| + 4 * 1 = 4, and the earlier floor wins the tie.
  const ColPolys polygons = {square_at_height(0), col({{0.5, 0, -1}, {0.5, 1, -1}, {0.5, 1, 1}, {0.5, 0, 1}})};
  BSPCompiler<CollisionPolygon> compiler(polygons, {}, 4.0);
  compiler.build_tree();
  const auto& result = compiler.polygons();
  // Index 1 now holds the wall's back piece, below the floor, and index 2 its front piece,
  // appended after the input.
  ASSERT_GE(result.size(), 3u);
  for (const auto& vertex : result[1]->vertices())
    EXPECT_LE(vertex.z, 0);
  for (const auto& vertex : result[2]->vertices())
    EXPECT_GE(vertex.z, 0);
  // The root splits at the floor; the front piece of the wall is found under its front child.
  const auto* root = compiler.tree()->root()->as_branch();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->splitter()->c(), 1);
  // Depth-first over root->left() with an explicit stack; some leaf there must list index 2.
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
  // Scores with weight w: the floor 0 + w (one above, one below, the wall cut); the square at 1
  // scores 2 + w; the square at -1 scores 3; the wall at x = 20 scores 3. So weight 0 picks the
  // floor, while weight 4 ties the square at -1 with the wall and keeps the earlier square.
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
  // Hints are appended after the geometry, so the first hint sits at index hall.size().
  EXPECT_EQ(polygons[hall.size()]->auxiliary_data(), "HINT");
  // The hint divides the hall's empty space into two empty leaves.
  EXPECT_EQ(compiler.tree()->empty_leaf_count(), 2);
  for (const BSPLeaf* leaf : compiler.tree()->leaves()) {
    for (const int index : leaf->polygon_indices())
      EXPECT_NE(polygons[index]->auxiliary_data(), "HINT");
  }
}

TEST(BSPCompilerTest, LeafWithoutKnownSolidity) {
  // With no geometry nothing is chosen at the root, whose solidity is unknown. A lone hint is
  // chosen, but, as PlainBuild shows, a hint splitter passes that unknown solidity on to both
  // sides.
  EXPECT_EQ(message_of([] { compile({}); }), "Unknown solidity descriptor for leaf");
  EXPECT_EQ(message_of([] { compile({}, {square_at_height(0)}); }), "Unknown solidity descriptor for leaf");
}

TEST(BSPCompilerTest, ChooseSplitPolyKeepsEarliestOfEqualScores) {
  BSPCompiler<CollisionPolygon> compiler(box(), {}, 4.0);
  using Entry = BSPCompiler<CollisionPolygon>::PolyIndex;
  // Entries are (index, split candidate, hint). Faces 3 and 1 of the inward box each see the two
  // other entries in front and both score 2, so 3, listed first, is kept; entry 0 is counted but
  // never chosen.
  const auto chosen = compiler.choose_split_poly({{3, true, false}, {1, true, false}, {0, false, false}});
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->index, 3);
  // A list without a split candidate gives no choice.
  EXPECT_FALSE(compiler.choose_split_poly(std::vector<Entry>{{0, false, false}, {1, false, false}}));
}

// The choice against a plain scoring of every candidate, on random triangles with hints among them.
TEST(BSPCompilerTest, ChooseSplitPolyAgreesWithPlainScoring) {
  // A fixed seed gives the same triangles and lists on every run.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> coordinate(0, 10);
  ColPolys polygons;
  while (polygons.size() < 60) {
    const Vector3d a(coordinate(random), coordinate(random), coordinate(random));
    const Vector3d b(coordinate(random), coordinate(random), coordinate(random));
    const Vector3d c(coordinate(random), coordinate(random), coordinate(random));
    // Twice the area must exceed 1, which keeps slivers out.
    if (cross(b - a, c - a).length() > 1) polygons.push_back(col({a, b, c}));
  }
  using Entry = BSPCompiler<CollisionPolygon>::PolyIndex;
  // A negative weight rewards splits, so scores below zero are covered too.
  for (const double weight : {0.0, 0.5, 4.0, 50.0, -1.0}) {
    for (int trial = 0; trial < 20; ++trial) {
      BSPCompiler<CollisionPolygon> compiler(polygons, {}, weight);
      std::vector<Entry> list;
      for (int i = 0; i < 60; ++i) {
        // About two thirds of the triangles enter each list, about four in five of them as
        // candidates and about one in six as hints.
        if (random() % 3 != 0) list.push_back({i, random() % 5 != 0, random() % 6 == 0});
      }
      // Hints count on neither side, a hint candidate pays 100000, and the strict < keeps the
      // earliest of equal scores; -1 stands for no choice.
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

// The compiler's tree and polygons from a plain build: every node's planes scored afresh against
// every entry of its list, in a plain recursion.
class PlainBuild {
public:
  using Entry = BSPCompiler<CollisionPolygon>::PolyIndex;

  // Hints follow the geometry in one list, so their indices start at geometry.size(); every entry
  // starts as a split candidate.
  PlainBuild(const ColPolys& geometry, const ColPolys& hints, double weight) : m_weight(weight), m_polygons(geometry) {
    m_polygons.insert(m_polygons.end(), hints.begin(), hints.end());
    std::vector<Entry> list;
    for (std::size_t i = 0; i < m_polygons.size(); ++i)
      list.push_back({static_cast<int>(i), true, i >= geometry.size()});
    // The root starts with solidity 0, unknown.
    build(list, 0);
  }

  // A node's index is its position in m_nodes, where children come before parents, the order in
  // which the tree text lists them.
  std::string text() const { return tree_text(BSPTree(m_nodes)); }
  const ColPolys& polygons() const { return m_polygons; }

private:
  // Builds the subtree for the entries and returns its root. Solidity 1 is given to the front of a
  // real splitter and 2 to its back; a leaf built under 1 is empty and one under 2 is solid.
  std::shared_ptr<BSPNode> build(const std::vector<Entry>& list, int solidity) {
    std::optional<Entry> split = choose(list);
    // Behind a real splitter a hint is not used, so the entries become a solid leaf.
    if (split && solidity == 2 && split->isHint) split.reset();
    if (!split) {
      const int index = static_cast<int>(m_nodes.size());
      std::vector<int> contents;
      for (const Entry& e : list) {
        // Hints never become leaf contents, and a solid leaf keeps none of the entries.
        if (!e.isHint) contents.push_back(e.index);
      }
      if (solidity == 0) throw Exception("Unknown solidity descriptor for leaf");
      m_nodes.push_back(solidity == 1 ? BSPLeaf::make_empty_leaf(index, contents) : BSPLeaf::make_solid_leaf(index));
      return m_nodes.back();
    }
    const Plane plane = make_plane(*m_polygons[split->index]);
    std::vector<Entry> front, back;
    for (const Entry& e : list) {
      const CollisionPolygon& polygon = *m_polygons[e.index];
      switch (classify_polygon_against_plane(polygon, plane)) {
      case CP_BACK:
        back.push_back(e);
        break;
      case CP_FRONT:
        front.push_back(e);
        break;
      case CP_COPLANAR:
        (polygon.normal() * plane.normal() > 0 ? front : back).push_back({e.index, false, e.isHint});
        break;
      default: {
        // The back piece takes the original's index and the front piece is appended with the
        // entry's flags, the layout the straddling test checks.
        auto [backPiece, frontPiece] = split_polygon(plane, polygon);
        m_polygons[e.index] = backPiece;
        m_polygons.push_back(frontPiece);
        back.push_back(e);
        front.push_back({static_cast<int>(m_polygons.size()) - 1, e.splitCandidate, e.isHint});
      }
      }
    }
    // Front is built before back, so front nodes take the lower indices. A hint splitter is no
    // surface, so both of its sides keep the solidity they had.
    auto frontNode = build(front, split->isHint ? solidity : 1);
    auto backNode = build(back, split->isHint ? solidity : 2);
    m_nodes.push_back(std::make_shared<BSPBranch>(static_cast<int>(m_nodes.size()), frontNode, backNode,
                                                  std::make_shared<Plane>(plane)));
    return m_nodes.back();
  }

  std::optional<Entry> choose(const std::vector<Entry>& list) const {
    // The same scoring as the test of choose_split_poly above; with no candidate the result stays
    // empty.
    double best = 2147483647;
    std::optional<Entry> result;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i].splitCandidate) continue;
      const Plane plane = make_plane(*m_polygons[list[i].index]);
      int balance = 0, splits = 0;
      for (std::size_t j = 0; j < list.size(); ++j) {
        if (j == i || list[j].isHint) continue;
        const PlaneClassification side = classify_polygon_against_plane(*m_polygons[list[j].index], plane);
        balance += side == CP_FRONT ? 1 : side == CP_BACK ? -1 : 0;
        splits += side == CP_STRADDLE ? 1 : 0;
      }
      const double score = std::abs(balance) + m_weight * splits + (list[i].isHint ? 100000 : 0);
      if (score < best) {
        best = score;
        result = list[i];
      }
    }
    return result;
  }

  double m_weight;
  ColPolys m_polygons;
  std::vector<std::shared_ptr<BSPNode>> m_nodes;
};

// Pillars in a room (many polygons share a plane), a convex room of many walls (a chain that
// loses a few entries per node) and random triangles with hints among them.
TEST(BSPCompilerTest, WholeTreesAgreeWithAPlainBuild) {
  // A 50 by 50 by 8 hall with a 4 by 4 grid of pillars 2 wide and 10 apart, whose side faces share
  // planes along each row and column.
  ColPolys hall = box_faces(Vector3d(0, 0, 0), Vector3d(50, 50, 8), true);
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) {
      const Vector3d centre(10 * i, 10 * j, 0);
      const ColPolys pillar = box_faces(centre - Vector3d(1, 1, 0), centre + Vector3d(1, 1, 8), false);
      hall.insert(hall.end(), pillar.begin(), pillar.end());
    }
  }
  // Walls of one to three strips each; with pillars and a high split weight, the walls go first
  // and each node loses a few strips, so the pillars' planes are scored from carried counts.
  ColPolys room, pillaredRoom;
  for (int i = 0; i < 48; ++i) {
    // Corners of a 48-sided room of radius 20; walls cycle through one, two and three strips,
    // splitting the height of 5 evenly.
    const double a0 = 2 * 3.141592654 * i / 48, a1 = 2 * 3.141592654 * (i + 1) / 48;
    const Vector3d p(20 * std::cos(a0), 20 * std::sin(a0), 0), q(20 * std::cos(a1), 20 * std::sin(a1), 0);
    const int strips = 1 + i % 3;
    for (int k = 0; k < strips; ++k) {
      const Vector3d low(0, 0, 5.0 * k / strips), high(0, 0, 5.0 * (k + 1) / strips);
      room.push_back(col({p + low, p + high, q + high, q + low}));
    }
  }
  pillaredRoom = room;
  // Fins standing out behind every fourth wall: behind that wall's plane, across its neighbours'.
  for (int i = 0; i < 48; i += 4) {
    // Each fin stands at the middle angle of its wall, reaching from radius 19.9 out to 22.9, and
    // is 3 high.
    const double a = 2 * 3.141592654 * (i + 0.5) / 48;
    const Vector3d out(std::cos(a), std::sin(a), 0);
    const Vector3d foot = 19.9 * out;
    pillaredRoom.push_back(
        col({foot, foot + Vector3d(0, 0, 3), foot + 3.0 * out + Vector3d(0, 0, 3), foot + 3.0 * out}));
  }
  // Three pillars, 2 wide and 5 high, inside the room.
  for (const Vector3d& centre : {Vector3d(3, 4, 0), Vector3d(-6, 1, 0), Vector3d(2, -7, 0)}) {
    const ColPolys pillar = box_faces(centre - Vector3d(1, 1, 0), centre + Vector3d(1, 1, 5), false);
    pillaredRoom.insert(pillaredRoom.end(), pillar.begin(), pillar.end());
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(0, 10);
  ColPolys soup, hints;
  // Random triangles as in the scoring test, 80 in all between soup and hints.
  while (soup.size() + hints.size() < 80) {
    const Vector3d a(coordinate(random), coordinate(random), coordinate(random));
    const Vector3d b(coordinate(random), coordinate(random), coordinate(random));
    const Vector3d c(coordinate(random), coordinate(random), coordinate(random));
    if (cross(b - a, c - a).length() > 1) (soup.size() % 8 == 7 ? hints : soup).push_back(col({a, b, c}));
  }
  const struct {
    ColPolys geometry, hints;
  } inputs[] = {{hall, {}}, {room, {}}, {pillaredRoom, {}}, {soup, {}}, {soup, hints}, {hall, hints}};
  for (const auto& input : inputs) {
    for (const double weight : {0.0, 4.0, 50.0, -1.0}) {
      BSPCompiler<CollisionPolygon> compiler(input.geometry, input.hints, weight);
      const PlainBuild plain(input.geometry, input.hints, weight);
      compiler.build_tree();
      EXPECT_EQ(tree_text(*compiler.tree()), plain.text()) << weight;
      std::ostringstream compiled, plainly;
      // Compared as written text, so the order and the vertices of every polygon, split pieces
      // included, must match.
      write_polygons(compiled, compiler.polygons(), true);
      write_polygons(plainly, plain.polygons(), true);
      EXPECT_EQ(compiled.str(), plainly.str()) << weight;
    }
  }
}

} // namespace
} // namespace korv
