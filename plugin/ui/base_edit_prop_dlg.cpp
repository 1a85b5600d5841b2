#include "plugin/ui/base_edit_prop_dlg.h"

#include <utility>

#include "plugin/docs/metadata/metadata.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"

namespace tarnwick {

std::int32_t CBaseEditPropDlg::DoModal() {
  if (draft_ != nullptr) return Dialog::DoModal();
  PropertyChanges own;
  draft_ = &own;
  const std::int32_t result = Dialog::DoModal();
  draft_ = nullptr;
  if (result == platform::dialogs::kIdOk && column_ != nullptr) ApplyChanges(own, {column_});
  return result;
}

void CBaseEditPropDlg::ReportEditError(std::int32_t code) {
  switch (code) {
    case kEditErrorRequiredEmpty:
      ShowWarning(res::kStrRequiredValueMissing, HostWindow());
      break;
    case kEditErrorInvalidNumber:
      ShowWarning(res::kStrInvalidNumber, HostWindow());
      break;
    case kEditErrorInvalidUrl:
      ShowWarning(res::kStrInvalidUrl, HostWindow());
      break;
    default:
      break;
  }
}

std::u16string CBaseEditPropDlg::Value() const {
  if (column_ == nullptr) return {};
  return draft_ != nullptr ? draft_->ValueOf(*column_) : column_->value;
}

void CBaseEditPropDlg::Store(std::u16string newValue) {
  if (column_ == nullptr || draft_ == nullptr) return;
  if (column_->IsRequired() && newValue.empty()) throw EditpropException{kEditErrorRequiredEmpty};
  draft_->Record(*column_, std::move(newValue));
}

}  // namespace tarnwick
