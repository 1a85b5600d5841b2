// Line editing and history for the interactive console.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::dialogs {

// Reads one line from the terminal with editing and history, after showing
// `prompt`. Nothing at the end of input.
std::optional<std::string> ReadEditedLine(std::string_view prompt);

}  // namespace platform::dialogs
