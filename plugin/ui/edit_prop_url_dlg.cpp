#include "plugin/ui/edit_prop_url_dlg.h"

#include "platform/dialogs/edit_box.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/util/messages.h"
#include "plugin/util/url_parts.h"

namespace tarnwick {
namespace {

namespace ids = res::edit_url;
namespace pd = platform::dialogs;

}  // namespace

CEditPropURLDlg::CEditPropURLDlg(CMetaData* property)
    : CBaseEditPropDlg(res::kDlgEditUrlProperty, res::ModuleInstance(), nullptr), property_(property) {
  EditColumn(property);
}

bool CEditPropURLDlg::OnInitDialog() {
  CBaseEditPropDlg::OnInitDialog();
  TranslateDialog(HostWindow(), res::kDlgEditUrlProperty);
  SetDlgItemText(ids::kNameLabel, property_->DisplayName);
  const std::u16string value = Value();
  if (const std::size_t comma = value.find(u','); comma != std::u16string::npos) {
    SetDlgItemText(ids::kAddressEdit, value.substr(0, comma));
    std::size_t start = comma + 1;
    while (start < value.size() && (value[start] == u' ' || value[start] == u'\t')) ++start;
    SetDlgItemText(ids::kDescriptionEdit, value.substr(start));
  } else {
    SetDlgItemText(ids::kAddressEdit, value.empty() ? u"http://" : value);
  }
  if (auto* address = Get<pd::EditBox>(ids::kAddressEdit)) {
    address->SetFocus();
    address->SelectAll();
  }
  return false;
}

void CEditPropURLDlg::OnOK() {
  const std::u16string address = GetDlgItemText(ids::kAddressEdit);
  const std::u16string description = GetDlgItemText(ids::kDescriptionEdit);
  try {
    if (!address.empty() && !CrackUrl(address, nullptr, nullptr, nullptr, nullptr)) {
      throw EditpropException{kEditErrorInvalidUrl};
    }
    const std::u16string value =
        !address.empty() && !description.empty() ? address + u", " + description : address;
    if (value != Value()) Store(value);
  } catch (const EditpropException& refusal) {
    ReportEditError(refusal.editorErrorCode);
    return;
  }
  EndDialog(pd::kIdOk);
}

}  // namespace tarnwick
