// The point lights of a map and the lights file that carries them to the later tools.
#pragma once

#include "engine/math/vector3.h"

#include <ostream>
#include <string>
#include <vector>

namespace korv {

// A light's colour, each channel a double as the editor gave it.
struct Colour3d {
  double r = 0, g = 0, b = 0;
};

// One point light, in world units.
struct Light {
  Colour3d colour;
  double falloffRadius = 0;
  Vector3d position;
};

// The "Lights" section: a count, then one line per light (position, colour, falloff radius).
void write_lights(std::ostream& os, const std::vector<Light>& lights);

// Creates the file ("Could not open " + name + " for writing") and writes the lights.
void save_lights(const std::string& filename, const std::vector<Light>& lights);

} // namespace korv
