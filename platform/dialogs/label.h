// Static text. A label with kStyleNotify reports clicks. It may carry a
// background colour for labels that paint their own band.
#pragma once

#include <cstdint>

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class Label : public Control {
 public:
  using Control::Control;

  // 0 means no fill; otherwise 0xBBGGRR.
  void SetBackgroundColour(std::uint32_t colour) { background_ = colour; }
  std::uint32_t backgroundColour() const { return background_; }

  std::string UserClick() override;

 private:
  std::uint32_t background_ = 0;
};

}  // namespace platform::dialogs
