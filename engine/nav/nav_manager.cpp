/*
 * Stores one dataset per map index in an ordered map. Lookups throw for an absent index and
 * storing refuses null, so every stored entry is non-null.
 */
#include "engine/nav/nav_manager.h"

#include "engine/util/exception.h"

#include <string>

namespace korv {

std::shared_ptr<NavDataset> NavManager::dataset(int mapIndex) const {
  const auto found = m_datasets.find(mapIndex);
  if (found == m_datasets.end()) throw Exception("No nav dataset available for index: " + std::to_string(mapIndex));
  return found->second;
}

void NavManager::set_dataset(int mapIndex, const std::shared_ptr<NavDataset>& dataset) {
  if (!dataset) throw Exception("Must provide a valid nav dataset for index: " + std::to_string(mapIndex));
  m_datasets[mapIndex] = dataset;
}

} // namespace korv
