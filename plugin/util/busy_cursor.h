// The host's busy cursor while something waits on the server.
#pragma once

#include "sdk/host_api.h"

namespace tarnwick {

inline void ShowBusyCursor() { host::HostCursor::Set(host::HostCursor::Load(host::HostCursor::kBusyCursor)); }
inline void ShowNormalCursor() {
  host::HostCursor::Set(host::HostCursor::Load(host::HostCursor::kNormalCursor));
}

// The busy cursor for the lifetime of the object, then the normal one.
class BusyCursor {
 public:
  BusyCursor() { ShowBusyCursor(); }
  ~BusyCursor() { ShowNormalCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tarnwick
