#include "plugin/ui/kept_copies_dlg.h"

#include <ctime>

#include "platform/dialogs/list_view.h"
#include "plugin/docs/cspdocinfo.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/ui/property_text.h"
#include "plugin/util/messages.h"
#include "plugin/util/utf8_units.h"

namespace tarnwick {
namespace {

namespace ids = res::kept_copies;
namespace pd = platform::dialogs;

struct Column {
  std::uint32_t heading;
  int width;
};
constexpr Column kColumns[] = {
    {res::kStrKeptColumnName, 150}, {res::kStrKeptColumnAddress, 330}, {res::kStrKeptColumnChanged, 130}};

// The copy's last change in local time, written as the other dates of the
// module are.
std::u16string ChangedText(std::int64_t seconds) {
  if (seconds <= 0) return {};
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return {};
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) return {};
  return DateDisplayText(Utf16FromUtf8(text), false);
}

}  // namespace

CKeptCopiesDlg::CKeptCopiesDlg(const std::vector<KeptCopy>& copies, pd::WindowId parent)
    : Dialog(res::kDlgKeptCopies, res::ModuleInstance(), parent), copies_(copies) {}

bool CKeptCopiesDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), res::kDlgKeptCopies);
  if (copies_.empty()) SetDlgItemText(ids::kIntroLabel, LoadMessage(res::kStrNoKeptCopies));
  auto* list = Get<pd::ListView>(ids::kCopyList);
  if (list == nullptr) return true;
  int index = 0;
  for (const Column& column : kColumns)
    list->InsertColumn(index++, LoadMessage(column.heading), column.width);
  for (std::size_t i = 0; i < copies_.size(); ++i) {
    const KeptCopy& copy = copies_[i];
    const int row = list->InsertItem(static_cast<int>(i), KeptCopyFileName(copy));
    list->SetItemData(row, i);
    list->SetItemText(row, 1, copy.url.empty() ? copy.path : DecodedDocumentUrl(copy.url));
    list->SetItemText(row, 2, ChangedText(copy.modified));
  }
  // The newest comes first and is the one the buttons act on.
  if (!copies_.empty()) list->SelectOnly(0);
  list->SetExtendedStyle(list->GetExtendedStyle() | pd::kListFullRowSelect | pd::kListGridLines);
  return true;
}

bool CKeptCopiesDlg::OnCommand(const pd::ControlEvent& event) {
  if (event.kind != pd::ControlEventKind::kClicked) return Dialog::OnCommand(event);
  KeptCopyAction action = KeptCopyAction::kClose;
  switch (event.controlId) {
    case ids::kOpenButton:
      action = KeptCopyAction::kOpen;
      break;
    case ids::kSaveToFolderButton:
      action = KeptCopyAction::kSaveToFolder;
      break;
    case ids::kDiscardButton:
      action = KeptCopyAction::kDiscard;
      break;
    default:
      return Dialog::OnCommand(event);
  }
  const auto* list = Get<pd::ListView>(ids::kCopyList);
  Choose(action, list != nullptr ? list->GetFirstSelected() : -1);
  return true;
}

void CKeptCopiesDlg::OnNotify(const pd::ControlEvent& event) {
  // A double-click opens the copy, as in a file list.
  if (event.controlId == ids::kCopyList && event.kind == pd::ControlEventKind::kDoubleClicked &&
      event.item >= 0)
    Choose(KeptCopyAction::kOpen, event.item);
}

void CKeptCopiesDlg::Choose(KeptCopyAction action, int row) {
  const auto* list = Get<pd::ListView>(ids::kCopyList);
  const std::uintptr_t index = list != nullptr && row >= 0 ? list->GetItemData(row) : copies_.size();
  if (index >= copies_.size()) {
    ShowMessageBox(LoadMessage(res::kStrPickAKeptCopy), {}, kMbIconExclamation,
                   reinterpret_cast<host::WindowHandle>(window()));
    return;
  }
  choice = {action, index};
  EndDialog(pd::kIdOk);
}

KeptCopyPick ChooseKeptCopy(const std::vector<KeptCopy>& copies, host::WindowHandle owner) {
  CKeptCopiesDlg dialog(copies, reinterpret_cast<pd::WindowId>(owner));
  if (dialog.DoModal() != pd::kIdOk) return {};
  return dialog.choice;
}

CSaveKeptCopyDlg::CSaveKeptCopyDlg(std::u16string fileName, std::u16string folderShown, pd::WindowId parent)
    : Dialog(res::kDlgSaveKeptCopy, res::ModuleInstance(), parent),
      folder(std::move(folderShown)),
      fileName_(std::move(fileName)) {}

bool CSaveKeptCopyDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(reinterpret_cast<host::WindowHandle>(window()), res::kDlgSaveKeptCopy);
  SetDlgItemText(res::save_kept_copy::kPromptLabel,
                 FormatWithText(LoadMessage(res::kStrSaveKeptCopyPrompt), fileName_));
  SetDlgItemText(res::save_kept_copy::kFolderEdit, folder);
  SetFocusTo(res::save_kept_copy::kFolderEdit);
  return true;
}

void CSaveKeptCopyDlg::OnOK() {
  folder = GetDlgItemText(res::save_kept_copy::kFolderEdit);
  // An empty folder saves nothing; the question stays.
  if (folder.empty()) return;
  EndDialog(pd::kIdOk);
}

std::optional<std::u16string> AskFolderForKeptCopy(const std::u16string& fileName,
                                                   const std::u16string& folder, host::WindowHandle owner) {
  CSaveKeptCopyDlg dialog(fileName, folder, reinterpret_cast<pd::WindowId>(owner));
  if (dialog.DoModal() != pd::kIdOk) return std::nullopt;
  return dialog.folder;
}

}  // namespace tarnwick
