// A picture control: an icon (kIcon, whose template text is the icon's
// resource id in decimal) or an empty picture (kPicture) that code may give
// an icon.
#pragma once

#include <cstdint>

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class Picture : public Control {
 public:
  Picture(Dialog& dialog, const ControlTemplate& source, PixelRect rect);

  // The icon's resource id in the dialog's module; 0 for none.
  std::uint32_t iconId() const { return iconId_; }
  void SetIcon(std::uint32_t iconId);

  void Describe(ControlView& view) const override;

 private:
  std::uint32_t iconId_ = 0;
};

}  // namespace platform::dialogs
