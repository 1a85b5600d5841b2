// Makes the control class that fits a template record's kind.
#pragma once

#include <memory>

#include "platform/dialogs/control.h"

namespace platform::dialogs {

std::unique_ptr<Control> CreateControl(Dialog& dialog, const ControlTemplate& source, PixelRect rect);

}  // namespace platform::dialogs
