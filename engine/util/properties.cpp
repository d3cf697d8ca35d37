/*
 * Gives the single options map, made on first call and kept until exit.
 */
#include "engine/util/properties.h"

namespace korv {

Properties& configuration_options() {
  static Properties options;
  return options;
}

} // namespace korv
