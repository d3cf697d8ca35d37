/*
 * Registers the static load function of each render component under its type name in the group
 * "Render", so level data can create these components by name.
 */
#include "game/components/render_components.h"

#include "game/components/cmp_basic_model_render.h"
#include "game/components/cmp_character_model_render.h"
#include "game/components/cmp_sprite_render.h"
#include "world/objects/component_loader_registry.h"

namespace korv {

void register_render_component_loaders() {
  ComponentLoaderRegistry::register_loader("BasicModelRender", "Render", &CmpBasicModelRender::load);
  ComponentLoaderRegistry::register_loader("CharacterModelRender", "Render", &CmpCharacterModelRender::load);
  ComponentLoaderRegistry::register_loader("SpriteRender", "Render", &CmpSpriteRender::load);
}

} // namespace korv
