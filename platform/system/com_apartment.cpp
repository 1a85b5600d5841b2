/*
 * Counts nested entries in one plain int for the whole process, not per thread.
 */
#include "platform/system/com_apartment.h"

namespace platform::system {
namespace {
int depth = 0;
}

int InitializeComApartment() { return ++depth; }

int UninitializeComApartment() {
  if (depth > 0) --depth;
  return depth;
}

int ComApartmentDepth() { return depth; }

}  // namespace platform::system
