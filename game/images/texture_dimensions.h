// The sizes an image must have to become a texture.
#pragma once

namespace korv {

bool is_power_of_two(int n);

// Throws InvalidParameterException unless both sides are powers of two from 2 to 1024.
void check_texture_dimensions(int width, int height);

} // namespace korv
