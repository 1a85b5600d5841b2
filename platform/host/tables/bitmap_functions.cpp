// Category 2: bitmaps decoded from image streams. The host keeps the
// encoded bytes and reads the size from the PNG header.
#include <algorithm>
#include <limits>

#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/tables/table_registrars.h"

namespace platform::host {
namespace {

// Larger images than this are not resources a plug-in ships.
constexpr std::size_t kMaxImageBytes = 16u << 20;

// Reads exactly four bytes, so the caller must have checked the size. Bytes 00 00 01 00 give 256.
// Each byte is widened to 32 unsigned bits before the shift, because a byte of 0x80 or more
// shifted by 24 as an int would run into the sign bit.
std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

HostBitmap* FromStream(HostStream* handle) {
  HostState& state = CurrentHostState();
  HostStream* stream = state.streams.Find(handle);
  // Both callbacks are needed: Length sizes the buffer and Read fills it. A stream lacking either
  // is refused before anything is allocated.
  if (stream == nullptr || stream->callbacks.Length == nullptr || stream->callbacks.Read == nullptr)
    return nullptr;
  const std::size_t length = stream->callbacks.Length(stream->callbacks.clientData);
  // The length comes from the plug-in, so it is bounded before it drives an allocation. Exactly 16
  // MiB (16777216 bytes) still passes, one byte more does not.
  if (length == 0 || length > kMaxImageBytes) return nullptr;
  auto bitmap = std::make_unique<HostBitmap>();
  bitmap->bytes.resize(length);
  // A zero answer from Read counts as failure. The bitmap is still held by the unique_ptr here, so
  // this return and the next one free it.
  if (stream->callbacks.Read(stream->callbacks.clientData, bitmap->bytes.data(), 0, length) == 0)
    return nullptr;
  const std::optional<PngSize> size = ReadPngSize(bitmap->bytes.data(), bitmap->bytes.size());
  if (!size) return nullptr;
  bitmap->width = size->width;
  bitmap->height = size->height;
  // Only a bitmap with a readable size gets this far. Ownership moves to the state's table, and
  // the plug-in holds a bare handle that it gives back through Release.
  return state.bitmaps.Adopt(std::move(bitmap));
}

void Release(HostBitmap* bitmap) { CurrentHostState().bitmaps.Destroy(bitmap); }

}  // namespace

// The 24 bytes required are 8 of signature, 4 of chunk length, 4 of chunk type, 4 of width and 4
// of height, which puts the type at offset 12, the width at 16 and the height at 20. The pixel
// data is not looked at, so a size can be returned for an image that is damaged further on.
std::optional<PngSize> ReadPngSize(const unsigned char* bytes, std::size_t size) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Signature, then the IHDR chunk: length, type, width, height.
  if (bytes == nullptr || size < 24 || !std::equal(kSignature, kSignature + 8, bytes)) return std::nullopt;
  if (!std::equal(bytes + 12, bytes + 16, reinterpret_cast<const unsigned char*>("IHDR")))
    return std::nullopt;
  const std::uint32_t width = BigEndian32(bytes + 16);
  const std::uint32_t height = BigEndian32(bytes + 20);
  // PngSize holds signed 32-bit values, so anything above 2147483647 is refused before the casts
  // below could turn it negative.
  constexpr auto kLimit = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
  if (width == 0 || height == 0 || width > kLimit || height > kLimit) return std::nullopt;
  return PngSize{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

void RegisterBitmapFunctions(HostFunctionTables& tables) {
  tables.AddCannotFail<operations::HostBitmap::Release>(Release);
  tables.Add<operations::HostBitmap::FromStream>(FromStream);
}

}  // namespace platform::host
