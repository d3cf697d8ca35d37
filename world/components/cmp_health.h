// A character's health: a count with a maximum and the status derived from it (alive, dying, dead).
#pragma once

#include "engine/util/properties.h"
#include "world/objects/interfaces/icmp_health.h"

#include <memory>

namespace korv {

class CmpHealth : public ICmpHealth {
public:
  CmpHealth(int health, int maxHealth);

  // Reads "MaxHealth", then "Health".
  static std::shared_ptr<IObjectComponent> load(const Properties& properties);

  Properties save() const override;

  // Only while alive: lowers the health by the amount, to no less than 0 (dying, never dead).
  void damage(int amount) override;
  int health() const override { return m_health; }
  // Health -1: dead.
  void kill() override { m_health = -1; }
  int max_health() const override { return m_maxHealth; }
  int status() const override;

private:
  int m_health;
  int m_maxHealth;
};

} // namespace korv
