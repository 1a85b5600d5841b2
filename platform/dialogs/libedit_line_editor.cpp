#include <editline/readline.h>

#include <cstdlib>
#include <memory>

#include "platform/dialogs/line_editor.h"

namespace platform::dialogs {

std::optional<std::string> ReadEditedLine(std::string_view prompt) {
  const std::string promptText(prompt);
  std::unique_ptr<char, decltype(&std::free)> line(readline(promptText.c_str()), &std::free);
  if (!line) return std::nullopt;
  if (*line != '\0') add_history(line.get());
  return std::string(line.get());
}

}  // namespace platform::dialogs
