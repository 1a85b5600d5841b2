// Line editing and history for the interactive console.
#pragma once

#include <string>
#include <string_view>

#include "platform/dialogs/read_result.h"

namespace platform::dialogs {

// Reads one line from the terminal with editing and history, after showing
// `prompt`. Characters are read in the locale's encoding (UTF-8 once the
// host has set it); a Ctrl-C or a request to end leaves the line unread.
ReadResult ReadEditedLine(std::string_view prompt, std::string& line);

}  // namespace platform::dialogs
