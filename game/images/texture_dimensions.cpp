/*
 * Checks that an image's sides suit a texture: both must be powers of two from 2 to
 * MAX_IMAGE_SIDE.
 */
#include "game/images/texture_dimensions.h"

#include "engine/util/exception.h"
#include "game/images/image.h"

namespace korv {

// n & (n - 1) clears the lowest set bit, so the result is zero only for a single set bit: 8 & 7 is
// 0, while 6 & 5 is 4.
bool is_power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

void check_texture_dimensions(int width, int height) {
  if (width < 2 || height < 2 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) {
    throw InvalidParameterException("Image dimensions out of range");
  }
  if (!is_power_of_two(width) || !is_power_of_two(height)) {
    throw InvalidParameterException("Image dimensions are not powers of two");
  }
}

} // namespace korv
