/*
 * Builds, combines and applies rigid transforms held as twelve row-major entries. The factories
 * return shared const matrices, while the value forms, indexing and in-place members work on
 * matrices the caller owns. Inversion transposes the rotation block, so it gives the inverse only
 * when that block is orthonormal.
 */
#include "engine/math/rbt_matrix.h"

#include "engine/util/exception.h"

#include <cmath>

namespace korv {

RBTMatrixPtr RBTMatrix::from_axis_angle_translation(const Vector3d& axis, double angle, const Vector3d& translation) {
  Vector3d a = axis;
  const double q = a.x * a.x + a.y * a.y + a.z * a.z;
  // An axis whose squared length is within 1e-10 of 1 is not normalised; above 1e-6 it is
  // normalised, and smaller throws.
  if (std::fabs(q - 1) > 1e-10) {
    if (q > 1e-6) {
      a.normalize();
    } else {
      throw Exception("RBTMatrix::from_axis_angle_translation: Can't rotate about a zero-length axis");
    }
  }
  // Rodrigues' matrix c I + s[a]× + (1 − c) a aᵀ, with the translation appended as each row's
  // fourth entry.
  const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
  const double x = a.x, y = a.y, z = a.z;
  return std::make_shared<const RBTMatrix>(
      std::array<double, 12>{c + k * x * x, k * x * y - s * z, k * x * z + s * y, translation.x, //
                             k * x * y + s * z, c + k * y * y, k * y * z - s * x, translation.y, //
                             k * x * z - s * y, k * y * z + s * x, c + k * z * z, translation.z});
}

RBTMatrix RBTMatrix::identity_value() { return RBTMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}); }

RBTMatrixPtr RBTMatrix::identity() { return std::make_shared<const RBTMatrix>(identity_value()); }

RBTMatrixPtr RBTMatrix::zeros() { return std::make_shared<const RBTMatrix>(); }

RBTMatrixPtr RBTMatrix::copy(const RBTMatrix& m) { return std::make_shared<const RBTMatrix>(m); }

RBTMatrix RBTMatrix::inverse_value() const {
  RBTMatrix r;
  const Vector3d t = translation();
  for (int i = 0; i < 3; ++i) {
    const double r0 = at(0, i), r1 = at(1, i), r2 = at(2, i);
    r[i * 4 + 0] = r0;
    r[i * 4 + 1] = r1;
    r[i * 4 + 2] = r2;
    // Row i is column i of R and its translation entry is −(column i · t); a pure translation of
    // (5,0,0) inverts to (−5,0,0).
    r[i * 4 + 3] = -(r0 * t.x + r1 * t.y + r2 * t.z);
  }
  return r;
}

RBTMatrixPtr RBTMatrix::inverse(const RBTMatrix& m) { return std::make_shared<const RBTMatrix>(m.inverse_value()); }

void RBTMatrix::set_translation(const Vector3d& t) {
  m_entries[3] = t.x;
  m_entries[7] = t.y;
  m_entries[11] = t.z;
}

// Works entry by entry, so a sum of rotations need not be a rotation.
void RBTMatrix::add_scaled(double factor, const RBTMatrix& other) {
  for (int i = 0; i < 12; ++i)
    m_entries[i] += factor * other.m_entries[i];
}

Vector3d RBTMatrix::transform_point(const Vector3d& p) const {
  const auto& m = m_entries;
  return Vector3d(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                  m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
}

// Reads the columns of the rotation block as rows, giving Rᵀ v; the translation is ignored, as it
// should be for directions.
Vector3d RBTMatrix::inverse_rotate(const Vector3d& v) const {
  const auto& m = m_entries;
  return Vector3d(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                  m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

std::vector<double> RBTMatrix::rep() const {
  const auto& m = m_entries;
  // Transposes into column-major order, with the implied (0, 0, 0, 1) row landing at positions 3,
  // 7, 11 and 15.
  return {m[0], m[4], m[8], 0, m[1], m[5], m[9], 0, m[2], m[6], m[10], 0, m[3], m[7], m[11], 1};
}

RBTMatrix operator*(const RBTMatrix& a, const RBTMatrix& b) {
  RBTMatrix r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k)
        sum += a.at(i, k) * b.at(k, j);
      r[i * 4 + j] = sum;
    }
    // b's implied fourth row (0,0,0,1) contributes only a's translation, added once per row.
    // Translations (1,0,0) times (0,2,0) give (1,2,0).
    r[i * 4 + 3] += a.at(i, 3);
  }
  return r;
}

RBTMatrixPtr& operator*=(RBTMatrixPtr& a, const RBTMatrix& b) {
  // The pointer must hold a matrix, because it is dereferenced before being replaced.
  a = std::make_shared<const RBTMatrix>(*a * b);
  return a;
}

} // namespace korv
