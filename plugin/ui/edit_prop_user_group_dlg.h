// CEditPropUserGroupDlg: the people picker of a User or UserMulti
// property. A search (the directory, or the members of the column's
// group) fills the result list; Add collects the picked names.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "plugin/net/web_service_records.h"
#include "plugin/ui/base_edit_prop_dlg.h"

namespace tarnwick {

class CMetaDataPersonGroup;
class CSPDocInfo;

class CEditPropUserGroupDlg : public CBaseEditPropDlg {
 public:
  // `session` carries out the searches; both must outlive the run.
  CEditPropUserGroupDlg(CMetaDataPersonGroup& property, CSPDocInfo& session);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(const platform::dialogs::ControlEvent& event) override;
  void OnNotify(const platform::dialogs::ControlEvent& event) override;
  bool OnKey(std::uint32_t controlId, platform::dialogs::Key key) override;

 private:
  void FillResults();
  void Search();
  // True when a row was picked.
  bool AddSelected();
  void Clear();
  std::u16string NewValue() const;

  CMetaDataPersonGroup& property_;
  CSPDocInfo& session_;
  bool multiValue_;
  std::u16string workingValue_;
  std::optional<PrincipalInfo> lastPicked_;
  std::map<std::u16string, PrincipalInfo> picked_;  // by display name, compared unit by unit
};

}  // namespace tarnwick
