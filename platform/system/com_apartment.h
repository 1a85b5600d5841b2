// Stand-in for COM's per-thread initialisation. Nothing on this platform
// needs COM, but the module's start and stop still pair their calls, and the
// count lets a host check that they do.
#pragma once

namespace platform::system {

// Enters the single-threaded apartment; returns the new nesting depth.
int InitializeComApartment();

// Leaves it; returns the remaining depth (never below 0).
int UninitializeComApartment();

int ComApartmentDepth();

}  // namespace platform::system
