// What every property editor shares: the refusal of an input
// (EditpropException), its messages (ReportEditError), and the draft it
// edits. An editor never writes its column: it reads the column's value
// from a draft and records what the user confirmed there.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialogs/dialog.h"
#include "plugin/docs/metadata/property_changes.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CMetaData;

// Why an editor refused its input.
inline constexpr std::int32_t kEditErrorRequiredEmpty = 0;    // 1071
inline constexpr std::int32_t kEditErrorInvalidNumber = 1;    // 1100
inline constexpr std::int32_t kEditErrorInvalidUrl = 2;       // 1087
inline constexpr std::int32_t kEditErrorOutOfRange = 21;      // 1101, 1033 or 1034
inline constexpr std::int32_t kEditErrorDateOutOfRange = 22;  // 1167

// Raised by an editor (and Store) and caught by the same editor's OK
// handler, which shows the message and stays open.
struct EditpropException {
  std::int32_t editorErrorCode = 0;
  std::int32_t reserved = 0;  // always 0
};

class CBaseEditPropDlg : public platform::dialogs::Dialog {
 public:
  using Dialog::Dialog;

  // Edits in `draft`, which must outlive the modal run: the editor starts
  // from the draft's value of its column and records an edit there. The
  // properties dialog lends its draft this way.
  void EditInto(PropertyChanges& draft) { draft_ = &draft; }

  // Runs the editor modally. Without a lent draft the editor edits one of
  // its own, applied to the column when the editor ends with OK.
  std::int32_t DoModal();

  // Shows the warning of `code` (1071, 1100 or 1087), owned by this
  // editor; other codes are left to the editors that raise them.
  virtual void ReportEditError(std::int32_t code);

 protected:
  // The column this editor edits; set before the modal run.
  void EditColumn(CMetaData* column) { column_ = column; }
  // The column's value in the draft.
  std::u16string Value() const;
  // Records `newValue` as the column's edit. Raises EditpropException 0
  // (nothing is recorded) for an empty value of a required column.
  void Store(std::u16string newValue);

  // This editor's window as the host's message box takes it.
  host::WindowHandle HostWindow() const { return reinterpret_cast<host::WindowHandle>(window()); }

 private:
  CMetaData* column_ = nullptr;
  PropertyChanges* draft_ = nullptr;
};

}  // namespace tarnwick
