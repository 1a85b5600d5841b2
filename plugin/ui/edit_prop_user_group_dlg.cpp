#include "plugin/ui/edit_prop_user_group_dlg.h"

#include "platform/dialogs/list_view.h"
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/list_queries.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/docs/metadata/metadata_conversions.h"
#include "plugin/docs/soap_call.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "plugin/util/person_names.h"

namespace tarnwick {
namespace {

namespace ids = res::edit_user_group;
namespace pd = platform::dialogs;

constexpr int kResultColumnWidth = 150;
// The order is that of the columns: the display name comes first, then the five cells in the order
// FillResults writes them. A new heading also needs the loop limit in OnInitDialog and a cell in
// FillResults.
constexpr std::uint32_t kResultHeadings[] = {
    res::kStrDisplayNameColumnHeader, res::kStrAccountNameColumnHeader, res::kStrEmailColumnHeader,
    res::kStrDepartmentColumnHeader,  res::kStrJobTitleColumnHeader,    res::kStrPrincipalTypeColumnHeader};

// Whether a lookup value ("id;#name;#id;#name") already holds `person`:
// by id where the person has one, by name otherwise.
bool LookupValueHolds(const std::u16string& value, const PrincipalInfo& person) {
  constexpr std::u16string_view kSeparator = u";#";
  std::size_t start = 0;
  for (bool idCell = true; start <= value.size(); idCell = !idCell) {
    std::size_t end = value.find(kSeparator, start);
    if (end == std::u16string::npos) end = value.size();
    const std::u16string_view cell(value.data() + start, end - start);
    const std::u16string_view wanted = idCell ? person.userInfoId : person.displayName;
    if (!cell.empty() && cell == wanted && (idCell || person.userInfoId.empty())) return true;
    start = end + kSeparator.size();
  }
  return false;
}

}  // namespace

CEditPropUserGroupDlg::CEditPropUserGroupDlg(CMetaDataPersonGroup& property, CSPDocInfo& session)
    : CBaseEditPropDlg(res::kDlgEditUserGroup, res::ModuleInstance(), nullptr),
      property_(property),
      session_(session),
      multiValue_(property.Type == u"UserMulti") {
  EditColumn(&property);
}

bool CEditPropUserGroupDlg::OnInitDialog() {
  CBaseEditPropDlg::OnInitDialog();
  TranslateDialog(HostWindow(), res::kDlgEditUserGroup);
  SetDlgItemText(ids::kNameLabel, property_.DisplayName);
  if (auto* list = Get<pd::ListView>(ids::kResultList)) {
    list->SetExtendedStyle(list->GetExtendedStyle() | pd::kListFullRowSelect);
    list->SetFilterable(true);
    for (int column = 0; column < 6; ++column) {
      list->InsertColumn(column, LoadMessage(kResultHeadings[column]), kResultColumnWidth);
    }
  }
  workingValue_ = Value();
  SetDlgItemText(ids::kPickedEdit, LookupDisplayText(Value()));
  SetFocusTo(ids::kSearchEdit);
  FillResults();
  return false;
}

void CEditPropUserGroupDlg::FillResults() {
  auto* list = Get<pd::ListView>(ids::kResultList);
  if (list == nullptr) return;
  list->DeleteAllItems();
  for (std::size_t i = 0; i < property_.members.size(); ++i) {
    const PrincipalInfo& person = property_.members[i];
    const int row = list->InsertItem(list->GetItemCount(), person.displayName);
    // People read the account, not a claim's encoding of it.
    const std::u16string account = AccountOfLogin(person.accountName);
    const std::u16string* cells[] = {&account, &person.email, &person.department, &person.title,
                                     &person.principalType};
    for (int column = 0; column < 5; ++column) list->SetItemText(row, column + 1, *cells[column]);
    list->SetItemData(row, i);
  }
  if (list->GetItemCount() > 0) {
    list->SetFocus();
    list->SelectOnly(0);
  }
}

void CEditPropUserGroupDlg::Search() {
  const std::u16string text = GetDlgItemText(ids::kSearchEdit);
  if (text.empty()) return;
  property_.members.clear();
  if (auto* list = Get<pd::ListView>(ids::kResultList)) list->DeleteAllItems();
  int ok = 0;
  const bool groupLimited = property_.UserSelectionScope != 0;
  {
    BusyCursor busy;
    if (groupLimited) {
      ok = ListQueries(session_).QueryGroupMembers(text, property_.List, property_.UserSelectionScope,
                                                   property_.allowGroups != 0, &property_.members,
                                                   HostWindow());
    } else {
      const std::u16string types = property_.allowGroups ? u"User SecurityGroup SharePointGroup" : u"User";
      ok = ListQueries(session_).SearchPeople(text, types, &property_.members, HostWindow());
    }
  }
  if (!ok) {
    // A failed request has shown 1119 or 1120; an unreadable answer has not.
    const CBaseWebServices& engine = session_.GetWebServices();
    if (engine.lastError() == 0 && engine.httpStatus() == 0) {
      ShowMessageBox(FormatWithText(LoadMessage(res::kStrChoicesUnreadable), property_.DisplayName), {},
                     kMbIconError, HostWindow());
    }
    property_.members.clear();
    return;
  }
  if (property_.members.empty()) {
    ShowMessageBox(FormatWithText(LoadMessage(res::kStrNobodyMatched), text), {}, kMbIconInformation,
                   HostWindow());
    return;
  }
  FillResults();
}

bool CEditPropUserGroupDlg::AddSelected() {
  const auto* list = Get<pd::ListView>(ids::kResultList);
  const int row = list != nullptr ? list->GetFirstSelected() : -1;
  if (row < 0) return false;
  const std::size_t index = list->GetItemData(row);
  if (index >= property_.members.size()) return false;
  const PrincipalInfo& person = property_.members[index];
  lastPicked_ = person;
  if (!multiValue_) {
    SetDlgItemText(ids::kPickedEdit, person.displayName);
    return true;
  }
  if (picked_.contains(person.displayName) || LookupValueHolds(workingValue_, person)) {
    ShowMessageBox(FormatWithText(LoadMessage(res::kStrPersonAlreadyChosen), person.displayName), {},
                   kMbIconInformation, HostWindow());
    return false;
  }
  std::u16string text = GetDlgItemText(ids::kPickedEdit);
  if (!text.empty()) text += u"; ";
  SetDlgItemText(ids::kPickedEdit, text + person.displayName);
  picked_.insert_or_assign(person.displayName, person);
  return true;
}

void CEditPropUserGroupDlg::Clear() {
  SetDlgItemText(ids::kPickedEdit, u"");
  lastPicked_.reset();
  // These two feed NewValue only for several values; a single value is settled by the text and
  // lastPicked_, both emptied above.
  if (multiValue_) {
    workingValue_.clear();
    picked_.clear();
  }
}

bool CEditPropUserGroupDlg::OnCommand(const pd::ControlEvent& event) {
  if (event.kind == pd::ControlEventKind::kClicked) {
    switch (event.controlId) {
      case ids::kSearchButton:
        Search();
        return true;
      case ids::kAddButton:
        AddSelected();
        return true;
      case ids::kClearButton:
        Clear();
        return true;
      default:
        break;
    }
  }
  return CBaseEditPropDlg::OnCommand(event);
}

void CEditPropUserGroupDlg::OnNotify(const pd::ControlEvent& event) {
  if (event.controlId != ids::kResultList || event.kind != pd::ControlEventKind::kDoubleClicked ||
      event.item < 0) {
    return;
  }
  // Only a single value is confirmed by the double-click; with several, the user goes on adding.
  if (AddSelected() && !multiValue_) OnOK();
}

// Enter searches from the search box and adds from the result list. Both cases return true to
// claim the key, even when there was nothing to search for or add; other keys and controls are
// left unhandled.
bool CEditPropUserGroupDlg::OnKey(std::uint32_t controlId, pd::Key key) {
  if (key != pd::Key::kEnter) return false;
  if (controlId == ids::kSearchEdit) {
    Search();
    return true;
  }
  if (controlId == ids::kResultList) {
    AddSelected();
    return true;
  }
  return false;
}

std::u16string CEditPropUserGroupDlg::NewValue() const {
  const std::u16string text = GetDlgItemText(ids::kPickedEdit);
  if (multiValue_) {
    // Starting from "3;#Ann", a pick of Bob with identifier 7 gives "3;#Ann;#7;#Bob". After Clear
    // the start is empty and the same pick gives ";#7;#Bob", whose leading separator is then
    // stripped to leave "7;#Bob".
    std::u16string value = workingValue_;
    for (const auto& [name, person] : picked_)
      value += u";#" + person.userInfoId + u";#" + person.displayName;
    std::size_t start = 0;
    while (start < value.size() && (value[start] == u';' || value[start] == u'#')) ++start;
    return value.substr(start);
  }
  // Empty text gives an empty value even if a pick is remembered. With a pick the result is
  // identifier and text, such as "7;#Bob"; without one the text goes out as it stands.
  if (text.empty()) return {};
  if (lastPicked_) return lastPicked_->userInfoId + u";#" + text;
  return text;
}

void CEditPropUserGroupDlg::OnOK() {
  if (GetDlgItemText(ids::kPickedEdit) != LookupDisplayText(Value())) {
    try {
      Store(NewValue());
    } catch (const EditpropException& refusal) {
      ReportEditError(refusal.editorErrorCode);
      return;
    }
  }
  EndDialog(pd::kIdOk);
}

}  // namespace tarnwick
