// CEditPropURLDlg: the editor of a URL property, an address and an
// optional description ("address, description" on the server).
#pragma once

#include "plugin/ui/base_edit_prop_dlg.h"

namespace tarnwick {

class CMetaData;

class CEditPropURLDlg : public CBaseEditPropDlg {
 public:
  // Runs without an owner window; `property` must outlive the run.
  explicit CEditPropURLDlg(CMetaData* property);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  CMetaData* property_;
};

}  // namespace tarnwick
