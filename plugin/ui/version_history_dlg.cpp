#include "plugin/ui/version_history_dlg.h"

#include "platform/dialogs/list_view.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/ui/property_text.h"
#include "plugin/ui/size_text.h"
#include "plugin/util/messages.h"
#include "plugin/util/person_names.h"

namespace tarnwick {
namespace {

namespace ids = res::version_history;
namespace pd = platform::dialogs;

struct Column {
  std::uint32_t heading;
  int width;
};
// The order here fixes the column numbers: OnInitDialog fills column 0 through InsertItem and
// columns 1 to 4 by literal index, so a column moved or added here needs the same change there.
constexpr Column kColumns[] = {{res::kStrVersionColumnNumber, 90},
                               {res::kStrVersionColumnModified, 130},
                               {res::kStrVersionColumnModifiedBy, 110},
                               {res::kStrVersionColumnSize, 70},
                               {res::kStrVersionColumnComment, 200}};

}  // namespace

CVersionHistoryDlg::CVersionHistoryDlg(const std::vector<VersionEntry>& versions, pd::WindowId parent)
    : Dialog(res::kDlgVersionHistory, res::ModuleInstance(), parent), versions_(versions) {}

bool CVersionHistoryDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), res::kDlgVersionHistory);
  auto* list = Get<pd::ListView>(ids::kVersionList);
  if (list == nullptr) return true;
  int index = 0;
  for (const Column& column : kColumns)
    list->InsertColumn(index++, LoadMessage(column.heading), column.width);
  const std::u16string currentMark = LoadMessage(res::kStrVersionCurrentMark);
  for (std::size_t i = 0; i < versions_.size(); ++i) {
    const VersionEntry& version = versions_[i];
    const int row =
        list->InsertItem(static_cast<int>(i), version.label + (version.current ? currentMark : u""));
    list->SetItemData(row, i);
    list->SetItemText(row, 1, VersionDateText(version.modified));
    list->SetItemText(row, 2, AccountOfLogin(version.modifiedBy));
    list->SetItemText(row, 3, ReadableSizeText(version.size));
    list->SetItemText(row, 4, version.comment);
  }
  list->SetExtendedStyle(list->GetExtendedStyle() | pd::kListFullRowSelect | pd::kListGridLines);
  return true;
}

bool CVersionHistoryDlg::OnCommand(const pd::ControlEvent& event) {
  if (event.kind == pd::ControlEventKind::kClicked &&
      (event.controlId == ids::kOpenButton || event.controlId == ids::kRestoreButton)) {
    const auto* list = Get<pd::ListView>(ids::kVersionList);
    // A missing list gives row -1, which Choose answers with the request to pick a version.
    Choose(event.controlId == ids::kOpenButton ? VersionAction::kOpen : VersionAction::kRestore,
           list != nullptr ? list->GetFirstSelected() : -1);
    return true;
  }
  return Dialog::OnCommand(event);
}

// A double-click that hit no row is ignored silently, unlike a button pressed without a selection,
// which brings up a message.
void CVersionHistoryDlg::OnNotify(const pd::ControlEvent& event) {
  // A double-click opens the version, as in a file list.
  if (event.controlId == ids::kVersionList && event.kind == pd::ControlEventKind::kDoubleClicked &&
      event.item >= 0)
    Choose(VersionAction::kOpen, event.item);
}

void CVersionHistoryDlg::Choose(VersionAction action, int row) {
  const auto* list = Get<pd::ListView>(ids::kVersionList);
  // versions_.size() stands for "no entry": with 3 versions, row -1 gives index 3, which fails the
  // range test below. The message is shown and the dialog stays open.
  const std::uintptr_t index = list != nullptr && row >= 0 ? list->GetItemData(row) : versions_.size();
  if (index >= versions_.size()) {
    ShowMessageBox(LoadMessage(res::kStrPickAVersion), {}, kMbIconExclamation,
                   reinterpret_cast<host::WindowHandle>(window()));
    return;
  }
  // The choice takes the entry's address, so it is good only while the vector behind versions_
  // exists and is not changed.
  choice = {action, &versions_[index]};
  EndDialog(pd::kIdOk);
}

VersionChoice ChooseVersion(const std::vector<VersionEntry>& versions, host::WindowHandle owner) {
  CVersionHistoryDlg dialog(versions, reinterpret_cast<pd::WindowId>(owner));
  // Any other ending gives a default VersionChoice.
  if (dialog.DoModal() != pd::kIdOk) return {};
  return dialog.choice;
}

}  // namespace tarnwick
