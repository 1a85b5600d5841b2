/*
 * Looks up controls in a snapshot and holds the rules that tie a message box style to its answers.
 * Both rules look only at the button bits, so the icon never matters.
 */
#include "platform/dialogs/dialog_view.h"

namespace platform::dialogs {

// The pointer leads into `controls`, so it is lost when that vector changes or the view goes. With
// duplicate ids the first control wins.
const ControlView* DialogView::Find(std::uint32_t id) const {
  for (const ControlView& control : controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

std::int32_t MessageBoxDeclined(std::uint32_t style) {
  switch (style & kMessageBoxButtonMask) {
    case kMessageBoxOk:
      return kResultOk;
    case kMessageBoxYesNo:
      return kResultNo;
    // OK/Cancel and Yes/No/Cancel land here, as does an unknown button value.
    default:
      return kResultCancel;
  }
}

bool MessageBoxOffers(std::uint32_t style, std::int32_t result) {
  switch (style & kMessageBoxButtonMask) {
    case kMessageBoxOk:
      return result == kResultOk;
    case kMessageBoxOkCancel:
      return result == kResultOk || result == kResultCancel;
    case kMessageBoxYesNo:
      return result == kResultYes || result == kResultNo;
    case kMessageBoxYesNoCancel:
      return result == kResultYes || result == kResultNo || result == kResultCancel;
    default:
      return result == kResultOk;
  }
}

}  // namespace platform::dialogs
