// A window message as the framework passes it around.
#pragma once

#include <cstdint>

namespace platform::dialogs {

struct WindowObject;
using WindowId = WindowObject*;

inline constexpr std::uint32_t kUserMessageBase = 0x0400;  // first private message

struct WindowMessage {
  WindowId window = nullptr;
  std::uint32_t message = 0;
  std::uintptr_t first = 0;
  std::intptr_t second = 0;
};

}  // namespace platform::dialogs
