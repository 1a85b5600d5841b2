// CDocPropertyDlg: the document's properties (library columns) as a
// Column / Value list; a double-click on a row opens the editor of its
// kind. The editors edit the dialog's draft and send nothing: OK applies
// the draft to the columns (marking each edited one), Cancel drops it.
#pragma once

#include <cstdint>

#include "platform/dialogs/dialog.h"
#include "plugin/docs/metadata/property_changes.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CMetaData;
class CSPDocInfo;

class CDocPropertyDlg : public platform::dialogs::Dialog {
 public:
  // Editors that load their choices do so through `session`. With
  // `applyDefaults` every property's non-empty default replaces its value
  // when the dialog opens (the value a new file starts from, not an edit).
  CDocPropertyDlg(CSPDocInfo& session, platform::dialogs::WindowId parent, bool applyDefaults);

  // The columns to show (the session's metadata); they stay the session's.
  void SetProperties(MetadataColumns* properties) { properties_ = properties; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnNotify(const platform::dialogs::ControlEvent& event) override;

 private:
  CMetaData* PropertyAt(std::uintptr_t index) const;
  void EditRow(int row);
  void RefreshRow(int row, const CMetaData& property);

  CSPDocInfo& session_;
  bool applyDefaults_;
  MetadataColumns* properties_ = nullptr;
  PropertyChanges draft_;
};

}  // namespace tarnwick
