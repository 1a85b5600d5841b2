// A window message as the framework passes it around.
#pragma once

#include <cstdint>

namespace platform::dialogs {

struct WindowObject;
using WindowId = WindowObject*;

inline constexpr std::uint32_t kUserMessageBase = 0x0400;  // first private message
// The window's close box was pressed; a dialog takes it as Cancel.
inline constexpr std::uint32_t kMsgClose = 0x0010;
// The window's client area was given a new size (first: width, second:
// height, in pixels); sent by whoever resized it, once the size is set.
inline constexpr std::uint32_t kMsgSize = 0x0005;

struct WindowMessage {
  WindowId window = nullptr;
  std::uint32_t message = 0;
  std::uintptr_t first = 0;
  std::intptr_t second = 0;
};

}  // namespace platform::dialogs
