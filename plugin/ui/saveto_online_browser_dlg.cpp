#include "plugin/ui/saveto_online_browser_dlg.h"

#include <algorithm>

#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/edit_box.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"
#include "plugin/util/percent_codec.h"
#include "plugin/util/url_parts.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

namespace ids = res::online_browser;
namespace pd = platform::dialogs;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string PathOf(const std::u16string& url) {
  std::u16string path;
  CrackUrl(url, nullptr, &path, nullptr, nullptr);
  return path;
}

}  // namespace

std::u16string SaveAsFileName(const std::u16string& typed) {
  std::size_t start = 0, end = typed.size();
  while (start < end && IsBlank(typed[start])) ++start;
  while (end > start && IsBlank(typed[end - 1])) --end;
  std::u16string name = typed.substr(start, end - start);
  if (name.empty()) return name;
  // The size test comes first because name.size() - 4 would wrap around for a shorter name: "a.b"
  // has 3 characters and becomes "a.b.pdf". A bare ".pdf" passes unchanged.
  if (name.size() < 4 || name.compare(name.size() - 4, 4, u".pdf") != 0) name += u".pdf";
  return name;
}

std::u16string LocalFileNameOf(const std::u16string& path) {
  const std::size_t separator = path.find_last_of(u"/\\");
  return separator == std::u16string::npos ? path : path.substr(separator + 1);
}

CSavetoOnlineBrowserDlg::CSavetoOnlineBrowserDlg(const std::u16string& address, pd::WindowId owner)
    : COnlineFileBrowserDlg(address, owner) {}

void CSavetoOnlineBrowserDlg::AdaptToVariant() {
  std::u16string caption = LoadMessage(res::kStrSaveAsMenuLabel);
  // In a menu label '&' marks the access key; a caption would show it as a character.
  caption.erase(std::remove(caption.begin(), caption.end(), u'&'), caption.end());
  SetCaption(caption);
  if (pd::Control* label = GetControl(ids::kFileNameLabel)) label->Show(true);
  if (pd::Control* edit = GetControl(ids::kFileNameEdit)) edit->Show(true);
  SetDlgItemText(pd::kIdOk, LoadMessage(res::kStrSaveButtonLabel));
}

void CSavetoOnlineBrowserDlg::FillFilterList() {
  auto* filter = Get<pd::ComboBox>(ids::kFilterList);
  if (filter == nullptr) return;
  filter->AddString(LoadMessage(res::kStrPdfFilesFilter));
  filter->SetCurSel(0);
  pdfFilter_ = true;
}

bool CSavetoOnlineBrowserDlg::OnInitDialog() {
  COnlineFileBrowserDlg::OnInitDialog();
  host::DocumentHandle active = host::HostApp::GetActiveDocument();
  // With no active document localPath_ stays empty and no name is proposed.
  if (active == nullptr) return false;
  host::HostWideText path;
  host::HostDoc::GetFilePath(active, path.handle());
  localPath_ = path.Value();
  SetDlgItemText(ids::kFileNameEdit, LocalFileNameOf(localPath_));
  if (auto* edit = Get<pd::EditBox>(ids::kFileNameEdit)) {
    edit->SetFocus();
    edit->SelectAll();
  }
  // By the Windows dialog convention false says that the focus has already been placed, so the
  // selected name keeps it.
  return false;
}

void CSavetoOnlineBrowserDlg::OnRowClicked(const BrowserItem& item) {
  // Other rows leave the name in the box as it is.
  if (item.isPdf) SetDlgItemText(ids::kFileNameEdit, FileNameOfAddress(item.address));
}

// Opening a PDF row here means saving under its name, so it takes the same way as the Save button,
// including the question before replacing.
void CSavetoOnlineBrowserDlg::OpenPdfRow(const BrowserItem& item) {
  SetDlgItemText(ids::kFileNameEdit, FileNameOfAddress(item.address));
  PerformOk();
}

bool CSavetoOnlineBrowserDlg::TargetExists(const std::u16string& targetUrl) {
  // A failed test counts as no file: the upload then tells what is wrong.
  return site().Propfind(PathOf(targetUrl), 0, false) != 0;
}

void CSavetoOnlineBrowserDlg::PerformOk() {
  const std::u16string fileName = SaveAsFileName(GetDlgItemText(ids::kFileNameEdit));
  if (fileName.empty()) return;
  // The two parts are joined without a separator, so folderAddress() has to end in "/". Only the
  // file name is encoded here.
  SaveAsChoice chosen{localPath_, fileName, folderAddress() + PercentEncodePathSegment(fileName), false};
  if (TargetExists(chosen.targetUrl)) {
    // Any answer but yes leaves the dialog open with choice_ untouched, so another name can be
    // tried.
    if (AskWithText(res::kStrAskReplaceExistingFile, fileName, true, HostWindow()) != kIdYes) return;
    chosen.overwrite = true;
  }
  choice_ = std::move(chosen);
  // The result is kIdCancel even though a save was chosen. Callers must test choice(), not the
  // dialog result, to tell a save from a cancel.
  EndDialog(pd::kIdCancel);
}

}  // namespace tarnwick
