// The nodes of the collision tree that all collision maps share: branches that split space by a
// plane, and leaves that carry one solidity bit per map.
#pragma once

#include "engine/math/plane.h"

#include <boost/dynamic_bitset.hpp>

#include <memory>
#include <ostream>
#include <vector>

namespace korv {

class OnionBranch;
class OnionLeaf;

// A node of an OnionTree; its index is its position in the tree's postorder node list.
class OnionNode {
public:
  explicit OnionNode(int nodeIndex) : m_nodeIndex(nodeIndex) {}
  virtual ~OnionNode() = default;
  OnionNode(const OnionNode&) = delete;
  OnionNode& operator=(const OnionNode&) = delete;

  virtual OnionBranch* as_branch() = 0;
  virtual const OnionBranch* as_branch() const = 0;
  virtual OnionLeaf* as_leaf() = 0;
  virtual const OnionLeaf* as_leaf() const = 0;
  virtual bool is_leaf() const = 0;
  // Writes the node's line; a branch writes both its subtrees first.
  virtual void output(std::ostream& os) const = 0;

  int node_index() const { return m_nodeIndex; }
  // The branch holding this node as a child; null for the root.
  const OnionBranch* parent() const { return m_parent; }

protected:
  // The parent's node index, or -1 for the root, as node lines write it.
  int parent_index() const;

private:
  friend class OnionBranch;

  int m_nodeIndex;
  OnionBranch* m_parent = nullptr;
};

// A splitting plane with the subtree in front of it (left, plane included) and behind it (right).
class OnionBranch : public OnionNode {
public:
  OnionBranch(int nodeIndex, std::shared_ptr<OnionNode> left, std::shared_ptr<OnionNode> right,
              std::shared_ptr<Plane> splitter);

  OnionBranch* as_branch() override { return this; }
  const OnionBranch* as_branch() const override { return this; }
  OnionLeaf* as_leaf() override { return nullptr; }
  const OnionLeaf* as_leaf() const override { return nullptr; }
  bool is_leaf() const override { return false; }
  void output(std::ostream& os) const override;

  const std::shared_ptr<OnionNode>& left() const { return m_left; }
  const std::shared_ptr<OnionNode>& right() const { return m_right; }
  const std::shared_ptr<Plane>& splitter() const { return m_splitter; }

private:
  // Declared in this order so that the splitter goes first, then right, then left.
  std::shared_ptr<OnionNode> m_left;
  std::shared_ptr<OnionNode> m_right;
  std::shared_ptr<Plane> m_splitter;
};

// A convex cell of the partition, solid in some maps and empty in the others, with the collision
// polygons that lie in it.
class OnionLeaf : public OnionNode {
public:
  OnionLeaf(int nodeIndex, const boost::dynamic_bitset<>& solidity, const std::vector<int>& polygonIndices)
      : OnionNode(nodeIndex), m_solidity(solidity), m_polygonIndices(polygonIndices) {}

  OnionBranch* as_branch() override { return nullptr; }
  const OnionBranch* as_branch() const override { return nullptr; }
  OnionLeaf* as_leaf() override { return this; }
  const OnionLeaf* as_leaf() const override { return this; }
  bool is_leaf() const override { return true; }
  void output(std::ostream& os) const override;

  // Leaves are numbered from left to right, solid or not; -1 until a tree numbers the leaf.
  int leaf_index() const { return m_leafIndex; }
  // Whether the leaf is solid in the map; throws for a map the leaf has no bit for.
  bool is_solid(int mapIndex) const;
  // Bit m set: solid in map m.
  const boost::dynamic_bitset<>& solidity() const { return m_solidity; }
  const std::vector<int>& polygon_indices() const { return m_polygonIndices; }

private:
  friend class OnionTree;

  int m_leafIndex = -1;
  boost::dynamic_bitset<> m_solidity;
  std::vector<int> m_polygonIndices;
};

} // namespace korv
