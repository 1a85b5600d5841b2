#pragma once

#include <memory>

#include "platform/dialogs/font.h"

namespace tarnwick {

// Gives `control` a copy of its font with height `height` and weight 2; the
// new font goes into `fontOut`, which must outlive its use by the control.
// False when the control is absent or has no font of its own.
bool ApplyFontHeight(platform::dialogs::FontHolder* control, int height,
                     std::unique_ptr<platform::dialogs::Font>& fontOut);

}  // namespace tarnwick
