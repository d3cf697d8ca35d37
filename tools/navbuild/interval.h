// Closed intervals of doubles for overlap tests along a line; shorter than 0.001 counts as empty.
#pragma once

namespace korv {

// An interval [low, high], or the empty interval.
class Interval {
public:
  // Empty when high - low < 0.001.
  Interval(double low, double high);
  // The empty interval.
  static Interval empty_interval() { return Interval(); }

  bool empty() const { return m_empty; }
  // Throw "The interval is empty and thus has no low end" / "… high end" for the empty interval.
  double low() const;
  double high() const;
  // [larger low, smaller high], empty when either interval is or when it is shorter than 0.001.
  Interval intersect(const Interval& other) const;

private:
  Interval() : m_empty(true), m_low(0), m_high(0) {}

  bool m_empty;
  double m_low;
  double m_high;
};

} // namespace korv
