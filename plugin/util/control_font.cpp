/*
 * Gives a control a resized copy of its own font.
 */
#include "plugin/util/control_font.h"

namespace tarnwick {

bool ApplyFontHeight(platform::dialogs::FontHolder* control, int height,
                     std::unique_ptr<platform::dialogs::Font>& fontOut) {
  if (control == nullptr) return false;
  const platform::dialogs::Font* current = control->GetFont();
  if (current == nullptr) return false;
  // A copy by value, because a repeated call with the same `fontOut` may destroy `current` at the
  // assignment below.
  platform::dialogs::FontDescription description = current->description();
  description.height = height;
  description.weight = 2;
  fontOut = std::make_unique<platform::dialogs::Font>(std::move(description));
  control->SetFont(fontOut.get());
  return true;
}

}  // namespace tarnwick
