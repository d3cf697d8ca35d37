/*
 * Closed intervals whose emptiness is fixed when they are built. Asking an empty interval for its
 * ends throws.
 */
#include "tools/navbuild/interval.h"

#include "engine/util/exception.h"

#include <algorithm>

namespace korv {

// A reversed or near-zero interval is empty. For example, (1, 1.0005) and (2, 1) are both empty.
Interval::Interval(double low, double high) : m_empty(high - low < 0.001), m_low(low), m_high(high) {}

double Interval::low() const {
  if (m_empty) {
    throw Exception("The interval is empty and thus has no low end");
  }
  return m_low;
}

double Interval::high() const {
  if (m_empty) {
    throw Exception("The interval is empty and thus has no high end");
  }
  return m_high;
}

Interval Interval::intersect(const Interval& other) const {
  if (m_empty || other.m_empty) {
    return empty_interval();
  }
  // For example, [0, 2] ∩ [1, 3] = [1, 2]. Intervals that only touch, like [0, 1] ∩ [1, 2], give
  // length 0 and so are empty.
  return Interval(std::max(m_low, other.m_low), std::min(m_high, other.m_high));
}

} // namespace korv
