#include "plugin/ui/edit_prop_multi_list_dlg.h"

#include <algorithm>

#include "platform/dialogs/list_view.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/ui/property_text.h"
#include "plugin/util/messages.h"

namespace tarnwick {
namespace {

namespace ids = res::edit_multi_list;
namespace pd = platform::dialogs;

constexpr int kSelectColumnWidth = 500;

// The part of a lookup entry "id;#text" before its first ";#".
std::u16string EntryId(const std::u16string& entry) { return entry.substr(0, entry.find(u";#")); }

bool Contains(const std::vector<std::u16string>& texts, const std::u16string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

// Splits at ";#" and keeps every other piece, starting with the first. An empty identifier is
// skipped but still counts as a piece, so the ones after it stay in step: ";#A;#2;#B" yields just
// 2.
std::vector<std::u16string> LookupValueIds(const std::u16string& value) {
  std::vector<std::u16string> ids;
  std::size_t start = 0;
  bool isId = true;
  while (start < value.size()) {
    std::size_t end = value.find(u";#", start);
    if (end == std::u16string::npos) end = value.size();
    if (isId && end > start) ids.push_back(value.substr(start, end - start));
    isId = !isId;
    start = end + 2;
  }
  return ids;
}

std::vector<std::u16string> LookupValueEntries(const std::u16string& value) {
  std::vector<std::u16string> entries;
  std::size_t start = 0;
  while (start < value.size()) {
    std::size_t idEnd = value.find(u";#", start);
    if (idEnd == std::u16string::npos) idEnd = value.size();
    std::size_t textEnd = idEnd == value.size() ? idEnd : value.find(u";#", idEnd + 2);
    if (textEnd == std::u16string::npos) textEnd = value.size();
    if (idEnd > start) entries.push_back(value.substr(start, textEnd - start));
    start = textEnd + 2;
  }
  return entries;
}

CEditPropMultiListDlg::CEditPropMultiListDlg(CMetaData& property)
    : CBaseEditPropDlg(res::kDlgEditMultiList, res::ModuleInstance(), nullptr), property_(property) {
  EditColumn(&property);
}

bool CEditPropMultiListDlg::OnInitDialog() {
  CBaseEditPropDlg::OnInitDialog();
  TranslateDialog(HostWindow(), res::kDlgEditMultiList);
  SetDlgItemText(ids::kNameLabel, property_.DisplayName);
  auto* list = Get<pd::ListView>(ids::kEntryList);
  if (list == nullptr) return true;
  list->SetExtendedStyle(list->GetExtendedStyle() | pd::kListCheckBoxes | pd::kListFullRowSelect);
  list->InsertColumn(0, LoadMessage(res::kStrSelectColumnHeader), kSelectColumnWidth);
  list->SetFilterable(true);
  FillList(*list);
  for (int row = 0; row < list->GetItemCount(); ++row) list->SetCheck(row, IsInValue(row));
  list->SelectOnly(0);
  list->SetFocus();
  return false;
}

void CEditPropMultiListDlg::OnNotify(const pd::ControlEvent& event) {
  if (event.controlId != ids::kEntryList || event.kind != pd::ControlEventKind::kClicked || event.item < 0)
    return;
  if (auto* list = Get<pd::ListView>(ids::kEntryList))
    list->SetCheck(event.item, !list->GetCheck(event.item));
}

void CEditPropMultiListDlg::OnOK() {
  const auto* list = Get<pd::ListView>(ids::kEntryList);
  if (list == nullptr) return EndDialog(pd::kIdOk);
  std::vector<int> ticked;
  bool changed = false;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    const bool checked = list->GetCheck(row);
    if (checked) ticked.push_back(row);
    if (checked != IsInValue(row)) changed = true;
  }
  if (changed) {
    try {
      Store(ValueOf(ticked));
    } catch (const EditpropException& refusal) {
      ReportEditError(refusal.editorErrorCode);
      return;
    }
  }
  EndDialog(pd::kIdOk);
}

// Both references name the same object; choices_ keeps the derived type, through which the list of
// choices is reached.
CEditPropMultiChoicesDlg::CEditPropMultiChoicesDlg(CMetaDataChoice& property)
    : CEditPropMultiListDlg(property), choices_(property) {}

void CEditPropMultiChoicesDlg::FillList(pd::ListView& list) {
  // Fill-in values are not among the schema's choices; they get rows of
  // their own so that no edit drops them.
  rows_ = choices_.choices;
  for (const std::u16string& value : SplitMultiChoiceValue(Value())) {
    if (!Contains(rows_, value)) rows_.push_back(value);
  }
  for (const std::u16string& row : rows_) list.InsertItem(list.GetItemCount(), row);
}

bool CEditPropMultiChoicesDlg::IsInValue(int row) const {
  const auto index = static_cast<std::size_t>(row);
  if (index >= choices_.choices.size()) return true;
  return Contains(SplitMultiChoiceValue(Value()), rows_.at(index));
}

std::u16string CEditPropMultiChoicesDlg::ValueOf(const std::vector<int>& tickedRows) const {
  std::vector<std::u16string> chosen;
  for (int row : tickedRows) chosen.push_back(rows_.at(static_cast<std::size_t>(row)));
  return JoinMultiChoiceValue(chosen);
}

CEditPropMultiLookupDlg::CEditPropMultiLookupDlg(CMetaDataLookup& property)
    : CEditPropMultiListDlg(property), lookup_(property) {}

void CEditPropMultiLookupDlg::FillList(pd::ListView& list) {
  rows_ = lookup_.lookupValues;
  listed_ = rows_.size();
  std::vector<std::u16string> listedIds;
  for (const std::u16string& entry : rows_) listedIds.push_back(EntryId(entry));
  for (const std::u16string& entry : LookupValueEntries(Value())) {
    if (!Contains(listedIds, EntryId(entry))) rows_.push_back(entry);
  }
  for (const std::u16string& entry : rows_) list.InsertItem(list.GetItemCount(), LookupDisplayText(entry));
}

bool CEditPropMultiLookupDlg::IsInValue(int row) const {
  const auto index = static_cast<std::size_t>(row);
  if (index >= listed_) return true;
  return Contains(LookupValueIds(Value()), EntryId(rows_.at(index)));
}

std::u16string CEditPropMultiLookupDlg::ValueOf(const std::vector<int>& tickedRows) const {
  std::u16string value;
  for (int row : tickedRows) {
    if (!value.empty()) value += u";#";
    value += rows_.at(static_cast<std::size_t>(row));
  }
  return value;
}

}  // namespace tarnwick
