/*
 * Applies a user's click to the whole radio group, then reports it.
 */
#include "platform/dialogs/radio_button.h"

#include "platform/dialogs/dialog.h"

namespace platform::dialogs {

std::string RadioButton::UserClick() {
  for (std::uint32_t sibling : dialog().RadioGroupOf(id())) {
    if (auto* radio = dialog().Get<RadioButton>(sibling)) radio->SetCheck(sibling == id());
  }
  // Covers a group lookup without this button; kClicked follows once the ticks are settled.
  SetCheck(true);
  Notify(ControlEventKind::kClicked);
  return {};
}

std::string RadioButton::UserSetCheck(bool checked) {
  if (!checked) return Refusal("unchecking (choose another radio button)");
  return UserClick();
}

}  // namespace platform::dialogs
