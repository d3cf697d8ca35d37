/*
 * Writes one collected engine message as a single text line.
 */
#include "world/scripting/asx_message.h"

std::ostream& operator<<(std::ostream& out, const ASXMessage& message) {
  return out << message.section << "(" << message.row << "," << message.col << ") : " << message.type << " : "
             << message.message << "\n";
}
