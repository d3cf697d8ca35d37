// The interfaces of the render components; the game implements them and registers their loaders.
#pragma once

#include "world/objects/interfaces/level_geometry.h"
#include "world/objects/object_component.h"

#include <memory>
#include <string>

namespace korv {

class BoneHierarchy;
class RBTMatrix;

class ICmpRender : public ObjectComponent {
public:
  static std::string static_group_type() { return "Render"; }
  static std::string static_type_name() { return "Render"; }
  std::string group_type() const override { return static_group_type(); }

  virtual void render() = 0;
};

class ICmpModelRender : public ICmpRender {
public:
  static std::string static_type_name() { return "ModelRender"; }

  virtual void render_first_person() = 0;
  virtual void set_highlights(bool highlights) = 0;
  virtual void update_animation(int milliseconds, const OnionPolygons& onionPolygons,
                                const std::shared_ptr<OnionTree>& tree,
                                const std::shared_ptr<NavManager>& navManager) = 0;
};

// A model renderer that can be drawn and animated as an item held by another object's model
// (shared with the model renderer's base class).
class ICmpBasicModelRender : public virtual ICmpModelRender {
public:
  static std::string static_type_name() { return "BasicModelRender"; }
  std::string own_type() const override { return static_type_name(); }

  virtual void render_child() = 0;
  virtual void update_child_animation(int milliseconds, const BoneHierarchy& ownerBoneHierarchy,
                                      const std::string& attachPoint, const RBTMatrix& ownerModelMatrix,
                                      const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
                                      const std::shared_ptr<NavManager>& navManager) = 0;
};

} // namespace korv
