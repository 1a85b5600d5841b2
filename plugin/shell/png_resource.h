// The module's PNG images as host bitmaps.
#pragma once

#include <cstdint>

#include "sdk/host_api.h"

namespace tarnwick {

// Decodes the module's PNG resource `id` into a new host bitmap through a
// host stream over the resource bytes. The caller owns the bitmap and gives
// it back with HostBitmap.Release. Null when the resource is missing or the
// host cannot make a stream or a bitmap of it.
host::BitmapHandle LoadPngResource(std::uint32_t id);

}  // namespace tarnwick
