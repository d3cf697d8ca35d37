// The navigation data of a level: one dataset per navigable collision map.
#pragma once

#include "engine/nav/nav_dataset.h"

#include <map>
#include <memory>

namespace korv {

// The datasets by map index.
class NavManager {
public:
  // Throws "No nav dataset available for index: " + mapIndex when none is set.
  std::shared_ptr<NavDataset> dataset(int mapIndex) const;
  // Stores the dataset at the index, replacing any there; throws "Must provide a valid nav
  // dataset for index: " + mapIndex for a null dataset.
  void set_dataset(int mapIndex, const std::shared_ptr<NavDataset>& dataset);
  // The datasets in ascending order of map index.
  const std::map<int, std::shared_ptr<NavDataset>>& datasets() const { return m_datasets; }

private:
  std::map<int, std::shared_ptr<NavDataset>> m_datasets;
};

} // namespace korv
