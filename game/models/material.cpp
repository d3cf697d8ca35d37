/*
 * Builds the two preset colour materials: a grey default with shininess 12.5 for passes without a
 * texture, and an all-white one with shininess 1 for missing materials.
 */
#include "game/models/material.h"

namespace korv {

std::shared_ptr<BasicMaterial> BasicMaterial::make_default() {
  return std::make_shared<BasicMaterial>(Colour{0.5, 0.5, 0.5}, Colour{0.8, 0.8, 0.64}, Colour{0, 0, 0},
                                         Colour{0.5, 0.5, 0.5}, 12.5);
}

std::shared_ptr<BasicMaterial> BasicMaterial::make_missing() {
  const Colour white{1, 1, 1};
  return std::make_shared<BasicMaterial>(white, white, white, white, 1.0);
}

} // namespace korv
