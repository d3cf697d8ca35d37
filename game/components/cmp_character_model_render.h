// Draws an animated character: it bends chosen bones with its look direction and carries its
// active item at a bone of its skeleton.
#pragma once

#include "game/components/cmp_model_render.h"

#include <map>
#include <string>

namespace korv {

class CmpCharacterModelRender : public CmpModelRender {
public:
  // Animation extension ("" when holding nothing) to bone name to model-space axis.
  using InclineBones = std::map<std::string, std::map<std::string, Vector3d>>;

  CmpCharacterModelRender(std::string modelName, InclineBones inclineBones);

  // Reads "ModelName", then "InclineBones".
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);
  Properties save() const override;
  static std::string static_type_name() { return "CharacterModelRender"; }
  std::string own_type() const override { return static_type_name(); }
  // Requires AnimChooser, Inventory, Orientation, then Simulation.
  void check_dependencies() override;

  void render() override;
  // Draws only the held item (and a crosshair) before the eye; nothing without an item.
  void render_first_person() override;
  // Chooses and advances the animation, inclines the bones listed for the held item's extension by
  // the look pitch, computes the pose, then animates the held item in this model's space. An item
  // without an Ownable component counts as holding nothing special and is not attached.
  void update_animation(int milliseconds, const OnionPolygons& onionPolygons, const std::shared_ptr<OnionTree>& tree,
                        const std::shared_ptr<NavManager>& navManager) override;

  const InclineBones& incline_bones() const { return m_inclineBones; }

private:
  void render_crosshair() const;

  InclineBones m_inclineBones;
};

} // namespace korv
