// The texture plane of a face of an editor map: how the face's texture is scaled, shifted and
// rotated, and along which two axes it is projected.
#pragma once

#include "engine/math/vector3.h"

namespace korv {

// Texture placement of one editor face; the axes are zero until determine_axes picks them.
class TexturePlane {
public:
  // The rotation is in degrees. A scale of 0 is kept here; the importer refuses it.
  TexturePlane(double offsetU, double offsetV, double scaleU, double scaleV, double rotationDegrees);

  // Projects the texture along the two world axes that lie closest to the face: the normal's
  // largest component decides (ties go to x, then y).
  void determine_axes(const Vector3d& normal);

  double scale_u() const { return m_scaleU; }
  double scale_v() const { return m_scaleV; }
  double offset_u() const { return m_offsetU; }
  double offset_v() const { return m_offsetV; }
  // The rotation matrix, row by row: cos r, sin r, -sin r, cos r.
  double rotation(int row, int column) const { return m_rotation[row][column]; }
  const Vector3d& axis_u() const { return m_axisU; }
  const Vector3d& axis_v() const { return m_axisV; }

  // The texture coordinates, in texture repeats, of a point of the face (editor units).
  double texture_u(const Vector3d& p) const;
  double texture_v(const Vector3d& p) const;

private:
  double m_scaleU, m_scaleV;
  double m_offsetU, m_offsetV;
  double m_rotation[2][2];
  Vector3d m_axisU, m_axisV;
};

} // namespace korv
