// What every property editor shares: the refusal of an input
// (EditpropException), its messages (ReportEditError), the one way a
// confirmed value is stored (SetPropertyValue), and the editing session
// whose properties dialog is open.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialogs/dialog.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CMetaData;
class CSPDocInfo;

// Why an editor refused its input.
inline constexpr std::int32_t kEditErrorRequiredEmpty = 0;    // 1071
inline constexpr std::int32_t kEditErrorInvalidNumber = 1;    // 1100
inline constexpr std::int32_t kEditErrorInvalidUrl = 2;       // 1087
inline constexpr std::int32_t kEditErrorOutOfRange = 21;      // 1101, 1033 or 1034
inline constexpr std::int32_t kEditErrorDateOutOfRange = 22;  // 1167

// Raised by an editor (and SetPropertyValue) and caught by the same
// editor's OK handler, which shows the message and stays open.
struct EditpropException {
  std::int32_t editorErrorCode = 0;
  std::int32_t reserved = 0;  // always 0
};

class CBaseEditPropDlg : public platform::dialogs::Dialog {
 public:
  using Dialog::Dialog;

  // Shows the warning of `code` (1071, 1100 or 1087), owned by this
  // editor; other codes are left to the editors that raise them.
  virtual void ReportEditError(std::int32_t code);

 protected:
  // This editor's window as the host's message box takes it.
  host::WindowHandle HostWindow() const { return reinterpret_cast<host::WindowHandle>(window()); }
};

// Stores `newValue` in `property` and marks it modified. Raises
// EditpropException 0 (nothing changes) for an empty value of a required
// property. With an editing session registered, the property's value and
// mark before the first change are recorded in its state controller.
void SetPropertyValue(CMetaData& property, const std::u16string& newValue);

// The session whose properties dialog exists (null for none). The dialog
// registers its session when it is built and clears it when destroyed.
void RegisterEditingSession(CSPDocInfo* session);
CSPDocInfo* CurrentEditingSession();

}  // namespace tarnwick
