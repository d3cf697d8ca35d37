// The nodes of the render tree: branches that split space by a plane, and leaves that are either
// open space holding render polygons or solid.
#pragma once

#include "engine/math/plane.h"

#include <memory>
#include <ostream>
#include <vector>

namespace korv {

class BSPBranch;
class BSPLeaf;

// A node of a BSPTree; its index is its position in the tree's postorder node list.
class BSPNode {
public:
  explicit BSPNode(int nodeIndex) : m_nodeIndex(nodeIndex) {}
  virtual ~BSPNode() = default;
  BSPNode(const BSPNode&) = delete;
  BSPNode& operator=(const BSPNode&) = delete;

  virtual BSPBranch* as_branch() = 0;
  virtual const BSPBranch* as_branch() const = 0;
  virtual BSPLeaf* as_leaf() = 0;
  virtual const BSPLeaf* as_leaf() const = 0;
  virtual bool is_leaf() const = 0;
  // Writes the node's line; a branch writes both its subtrees first.
  virtual void output(std::ostream& os) const = 0;

  int node_index() const { return m_nodeIndex; }
  // The branch holding this node as a child; null for the root.
  const BSPBranch* parent() const { return m_parent; }

protected:
  // The parent's node index, or -1 for the root, as node lines write it.
  int parent_index() const;

private:
  friend class BSPBranch;

  int m_nodeIndex;
  BSPBranch* m_parent = nullptr;
};

// A splitting plane with the subtree in front of it (left, plane included) and behind it (right).
class BSPBranch : public BSPNode {
public:
  BSPBranch(int nodeIndex, std::shared_ptr<BSPNode> left, std::shared_ptr<BSPNode> right,
            std::shared_ptr<Plane> splitter);

  BSPBranch* as_branch() override { return this; }
  const BSPBranch* as_branch() const override { return this; }
  BSPLeaf* as_leaf() override { return nullptr; }
  const BSPLeaf* as_leaf() const override { return nullptr; }
  bool is_leaf() const override { return false; }
  void output(std::ostream& os) const override;

  const std::shared_ptr<BSPNode>& left() const { return m_left; }
  const std::shared_ptr<BSPNode>& right() const { return m_right; }
  const std::shared_ptr<Plane>& splitter() const { return m_splitter; }

private:
  // Declared in this order so that the splitter goes first, then right, then left.
  std::shared_ptr<BSPNode> m_left;
  std::shared_ptr<BSPNode> m_right;
  std::shared_ptr<Plane> m_splitter;
};

// A convex cell of the partition: empty (with the render polygons inside it) or solid.
class BSPLeaf : public BSPNode {
public:
  static std::shared_ptr<BSPLeaf> make_empty_leaf(int nodeIndex, const std::vector<int>& polygonIndices);
  static std::shared_ptr<BSPLeaf> make_solid_leaf(int nodeIndex);

  BSPBranch* as_branch() override { return nullptr; }
  const BSPBranch* as_branch() const override { return nullptr; }
  BSPLeaf* as_leaf() override { return this; }
  const BSPLeaf* as_leaf() const override { return this; }
  bool is_leaf() const override { return true; }
  void output(std::ostream& os) const override;

  // Empty leaves are numbered 0 to E-1, solid ones from E; -1 until a tree numbers the leaf.
  int leaf_index() const { return m_leafIndex; }
  bool is_solid() const { return m_solid; }
  const std::vector<int>& polygon_indices() const { return m_polygonIndices; }

private:
  friend class BSPTree;

  BSPLeaf(int nodeIndex, bool solid, const std::vector<int>& polygonIndices)
      : BSPNode(nodeIndex), m_solid(solid), m_polygonIndices(polygonIndices) {}

  int m_leafIndex = -1;
  bool m_solid;
  std::vector<int> m_polygonIndices;
};

} // namespace korv
