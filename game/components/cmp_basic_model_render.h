// Draws a model that lies in the world or is carried by a character (weapons and other items).
#pragma once

#include "game/components/cmp_model_render.h"

namespace korv {

class ICmpUsable;

class CmpBasicModelRender : public ICmpBasicModelRender, public CmpModelRender {
public:
  explicit CmpBasicModelRender(std::string modelName);

  // Reads "ModelName".
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);
  Properties save() const override;
  std::string own_type() const override { return ICmpBasicModelRender::static_type_name(); }
  // Requires Orientation, then Position.
  void check_dependencies() override;

  void render() override;
  void render_child() override;
  void render_first_person() override;
  void update_animation(int milliseconds, const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
                        const std::shared_ptr<NavManager>& navManager) override;
  // Animates the item in its owner's model space: its root bone hangs from the owner's bone named
  // by the attach point while its pose is computed, and is detached again on every path.
  void update_child_animation(int milliseconds, const BoneHierarchy& ownerBoneHierarchy, const std::string& attachPoint,
                              const RBTMatrix& ownerModelMatrix, const OnionPolygons& onionPolygons,
                              const std::shared_ptr<OnionTree>& tree,
                              const std::shared_ptr<NavManager>& navManager) override;
  // Places each hotspot of the usable at its bone, in world coordinates through the owner's matrix.
  void update_hotspots(ICmpUsable& usable, const RBTMatrix& ownerModelMatrix);
};

} // namespace korv
