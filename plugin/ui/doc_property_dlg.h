// CDocPropertyDlg: the document's properties (library columns) as a
// Column / Value list; a double-click on a row opens the editor of its
// kind. The dialog edits the property objects in place and sends nothing;
// Cancel puts back the values they had before this dialog changed them.
#pragma once

#include <cstdint>

#include "platform/dialogs/dialog.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CMetaData;
class CSPDocInfo;

class CDocPropertyDlg : public platform::dialogs::Dialog {
 public:
  // Registers `session` as the editing session (and gives it a state
  // controller) for the lifetime of the dialog. With `applyDefaults` every
  // property's non-empty default replaces its value when the dialog opens.
  CDocPropertyDlg(CSPDocInfo& session, platform::dialogs::WindowId parent, bool applyDefaults);
  // Clears the registration and empties the state controller.
  ~CDocPropertyDlg() override;

  // The host array of CMetaData to show (the session's metadata).
  void SetProperties(host::ArrayHandle properties) { properties_ = properties; }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnNotify(const platform::dialogs::ControlEvent& event) override;

 private:
  CMetaData* PropertyAt(std::uintptr_t index) const;
  void EditRow(int row);
  void RefreshRow(int row, CMetaData& property);
  void RestoreEditedValues();

  CSPDocInfo& session_;
  bool applyDefaults_;
  host::ArrayHandle properties_ = nullptr;
};

}  // namespace tarnwick
