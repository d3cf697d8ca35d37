#include "tools/mefimport/texture_plane.h"

#include <cmath>

namespace korv {

namespace {

// Editor angles are converted with this value of pi, not a more precise one, so that rotated
// coordinates match what the editor's own exporter expected.
constexpr double EDITOR_PI = 3.141592654;

// Texture coordinates are in units of a 128-texel texture.
constexpr double TEXELS_TO_REPEATS = 0.0078125;

} // namespace

TexturePlane::TexturePlane(double offsetU, double offsetV, double scaleU, double scaleV, double rotationDegrees)
    : m_scaleU(scaleU), m_scaleV(scaleV), m_offsetU(offsetU), m_offsetV(offsetV) {
  const double r = rotationDegrees * EDITOR_PI / 180;
  m_rotation[0][0] = std::cos(r);
  m_rotation[0][1] = std::sin(r);
  m_rotation[1][0] = -std::sin(r);
  m_rotation[1][1] = std::cos(r);
}

void TexturePlane::determine_axes(const Vector3d& normal) {
  const double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
  if (ax >= ay && ax >= az) {
    m_axisU = Vector3d(0, 1, 0);
    m_axisV = Vector3d(0, 0, -1);
  } else if (ay >= az) {
    m_axisU = Vector3d(1, 0, 0);
    m_axisV = Vector3d(0, 0, -1);
  } else {
    m_axisU = Vector3d(1, 0, 0);
    m_axisV = Vector3d(0, -1, 0);
  }
}

double TexturePlane::texture_u(const Vector3d& p) const {
  const double u = p * m_axisU, v = p * m_axisV;
  return ((u * m_rotation[0][0] + v * m_rotation[0][1]) / m_scaleU + m_offsetU) * TEXELS_TO_REPEATS;
}

double TexturePlane::texture_v(const Vector3d& p) const {
  const double u = p * m_axisU, v = p * m_axisV;
  return ((v * m_rotation[1][1] + u * m_rotation[1][0]) / m_scaleV + m_offsetV) * TEXELS_TO_REPEATS;
}

} // namespace korv
