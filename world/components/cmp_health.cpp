/*
 * A health count whose sign gives the status: positive is alive (0), zero is dying (2) and
 * negative is dead (1). Damage stops at 0, so damage alone never makes an object dead.
 */
#include "world/components/cmp_health.h"

#include <algorithm>
#include <climits>

namespace korv {

CmpHealth::CmpHealth(int health, int maxHealth) : m_health(health), m_maxHealth(maxHealth) {}

std::shared_ptr<IObjectComponent> CmpHealth::load(const Properties& properties) {
  const int maxHealth = properties.get_actual<int>("MaxHealth");
  const int health = properties.get_actual<int>("Health");
  return std::make_shared<CmpHealth>(health, maxHealth);
}

Properties CmpHealth::save() const {
  Properties properties;
  properties.set("Health", m_health);
  properties.set("MaxHealth", m_maxHealth);
  return properties;
}

void CmpHealth::damage(int amount) {
  // A dying or dead object takes no further damage.
  if (status() != 0) return;
  // Worked out wide, so that a huge (or hugely negative) amount cannot overflow.
  const long long result = static_cast<long long>(m_health) - amount;
  // Example: health 10 with amount 25 gives -15, clamped to 0 (dying). An amount of -5 raises 10
  // to 15, with no cap at max health.
  m_health = static_cast<int>(std::clamp(result, 0LL, static_cast<long long>(INT_MAX)));
}

int CmpHealth::status() const {
  if (m_health > 0) return 0;
  return m_health == 0 ? 2 : 1;
}

} // namespace korv
