// Small host objects that plug-ins create and release through the tables:
// bitmaps (2), pointer arrays (4), streams (14), progress bars (22) and the
// recent-file groups (20:87..90).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/ui_model.h"
#include "sdk/host_records.h"

namespace platform::host {

// A decoded image: the host keeps the encoded bytes and the size.
struct HostBitmap {
  std::vector<unsigned char> bytes;
  std::int32_t width = 0;
  std::int32_t height = 0;
  ImageInfo Info() const {
    return ImageInfo{true, width, height, std::make_shared<const std::vector<unsigned char>>(bytes)};
  }
};

// Width and height from a PNG's header chunk, or nothing when `bytes` is
// not a PNG.
struct PngSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
std::optional<PngSize> ReadPngSize(const unsigned char* bytes, std::size_t size);

struct HostPointerArray {
  std::vector<void*> items;
};

// The record a plug-in passes by value to HostStream.Create.
using StreamCallbacks = tarnwick::host::HostStreamCallbacks;

struct HostStream {
  StreamCallbacks callbacks{};
};

struct ProgressBar {
  std::u16string text;
  std::int32_t low = 0;
  std::int32_t high = 100;
  std::int32_t position = 0;
};
enum class ProgressChange { kOpened, kText, kRange, kPosition, kClosed };
// Shows a progress bar's state after each change.
using ProgressPresenter = std::function<void(const ProgressBar& bar, ProgressChange change)>;

using RecentOpenFn = int (*)(const char16_t* argument);

struct RecentItem {
  std::u16string address;
  std::u16string display;
  std::u16string argument;
  RecentOpenFn open = nullptr;
};

struct RecentGroup {
  std::string name;
  std::u16string extension;
  std::u16string title;
  ImageInfo image;
  std::int32_t limit = 10;
  std::vector<RecentItem> items;
};

}  // namespace platform::host
