// What a physics body is made of; each pair of materials chooses the contact resolver.
#pragma once

namespace korv {

enum PhysicsMaterial {
  PM_BULLET = 0,
  PM_CHARACTER = 1,
  PM_ITEM = 2,
  PM_WORLD = 3,
};

} // namespace korv
