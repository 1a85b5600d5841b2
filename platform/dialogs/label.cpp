/*
 * Reports a click as kClicked, or returns a refusal text without kStyleNotify.
 */
#include "platform/dialogs/label.h"

namespace platform::dialogs {

std::string Label::UserClick() {
  if (!HasStyle(kStyleNotify)) return Refusal("clicks (no notify style)");
  Notify(ControlEventKind::kClicked);
  return {};
}

}  // namespace platform::dialogs
