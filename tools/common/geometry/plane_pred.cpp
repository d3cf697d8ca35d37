#include "tools/common/geometry/plane_pred.h"

#include <algorithm>
#include <cmath>

namespace korv {

bool PlanePred::near_equal(const Plane& p, const Plane& q) const {
  // Clamped from above only: rounding may push the dot product of equal unit normals past 1.
  const double cosine = std::min(p.normal() * q.normal(), 1.0);
  return std::fabs(std::acos(cosine)) < m_angleTolerance && std::fabs(p.d() - q.d()) < m_distanceTolerance;
}

bool PlanePred::operator()(const Plane& p, const Plane& q) const {
  if (near_equal(p, q)) return false;
  return exact_plane_less(p, q);
}

bool exact_plane_less(const Plane& p, const Plane& q) {
  if (p.a() != q.a()) return p.a() < q.a();
  if (p.b() != q.b()) return p.b() < q.b();
  if (p.c() != q.c()) return p.c() < q.c();
  return p.d() < q.d();
}

} // namespace korv
