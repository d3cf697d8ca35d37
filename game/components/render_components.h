// The registration of the render components' loaders in the world's component registry.
#pragma once

namespace korv {

// Registers "BasicModelRender", "CharacterModelRender" and "SpriteRender" in the group "Render".
// The game calls it before a level loads; calling it again changes nothing.
void register_render_component_loaders();

} // namespace korv
