#include "plugin/ui/doc_property_dlg.h"

#include "platform/dialogs/list_view.h"
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/ui/base_edit_prop_dlg.h"
#include "plugin/ui/property_editors.h"
#include "plugin/ui/property_text.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

namespace ids = res::doc_properties;
namespace pd = platform::dialogs;

constexpr int kColumnWidth = 160;

}  // namespace

CDocPropertyDlg::CDocPropertyDlg(CSPDocInfo& session, pd::WindowId parent, bool applyDefaults)
    : Dialog(res::kDlgDocProperties, res::ModuleInstance(), parent),
      session_(session),
      applyDefaults_(applyDefaults) {}

CMetaData* CDocPropertyDlg::PropertyAt(std::uintptr_t index) const {
  if (properties_ == nullptr || index >= properties_->size()) return nullptr;
  return (*properties_)[index].get();
}

bool CDocPropertyDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), res::kDlgDocProperties);
  auto* list = Get<pd::ListView>(ids::kPropertyList);
  if (list == nullptr) return true;
  list->InsertColumn(0, LoadMessage(res::kStrPropertyColumnHeader), kColumnWidth);
  list->InsertColumn(1, LoadMessage(res::kStrValueColumnHeader), list->GetClientRect().width - kColumnWidth);
  const std::int32_t count = properties_ != nullptr ? static_cast<std::int32_t>(properties_->size()) : 0;
  if (applyDefaults_) {
    for (std::int32_t i = 0; i < count; ++i) {
      CMetaData* property = PropertyAt(static_cast<std::uintptr_t>(i));
      if (!property->Default.empty()) property->value = property->Default;
    }
  }
  const std::u16string requiredMark = LoadMessage(res::kStrRequiredMark);
  for (std::int32_t i = 0; i < count; ++i) {
    CMetaData* property = PropertyAt(static_cast<std::uintptr_t>(i));
    const std::u16string name = property->DisplayName + (property->IsRequired() ? requiredMark : u"");
    const int row = list->InsertItem(i, name);
    list->SetItemData(row, static_cast<std::uintptr_t>(i));
    list->SetItemText(row, 1, PropertyCellText(*property));
  }
  list->SetExtendedStyle(list->GetExtendedStyle() | pd::kListFullRowSelect | pd::kListGridLines);
  return true;
}

void CDocPropertyDlg::OnNotify(const pd::ControlEvent& event) {
  if (event.controlId != ids::kPropertyList || event.kind != pd::ControlEventKind::kDoubleClicked) return;
  // A negative item means the double-click hit no row.
  if (event.item < 0) return;
  EditRow(event.item);
}

void CDocPropertyDlg::EditRow(int row) {
  auto* list = Get<pd::ListView>(ids::kPropertyList);
  CMetaData* property = list != nullptr ? PropertyAt(list->GetItemData(row)) : nullptr;
  if (property == nullptr) return;
  const EditorOutcome outcome = RunPropertyEditor(*property, draft_, session_, window());
  if (outcome == EditorOutcome::kSingleValueOk ||
      (outcome == EditorOutcome::kOtherEditorOk &&
       (property->modified || draft_.Find(property->StaticName) != nullptr))) {
    RefreshRow(row, *property);
  }
}

void CDocPropertyDlg::RefreshRow(int row, const CMetaData& property) {
  auto* list = Get<pd::ListView>(ids::kPropertyList);
  if (list == nullptr) return;
  // The cell normalizes what it shows (line breaks, a number's zeros), and
  // the edit keeps that form.
  PropertyChange* edit = draft_.Find(property.StaticName);
  std::u16string unedited = property.value;
  list->SetItemText(row, 1, PropertyCellText(property, edit != nullptr ? edit->after : unedited));
}

void CDocPropertyDlg::OnOK() {
  if (!UpdateData(true)) return;
  ApplyChanges(draft_, ColumnsOf(properties_));
  EndDialog(pd::kIdOk);
}

}  // namespace tarnwick
