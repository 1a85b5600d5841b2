/*
 * Shows the folders of a site in a list view, moves between them and collects the PDF addresses
 * the user picks. PrepareSite and then ListStartFolder must succeed before the dialog is shown,
 * because OnInitDialog fills the rows from the listing already loaded. Double clicks and OK both
 * lead to ActivateRow, which loads another folder or passes a PDF on to be stored. The item data
 * of the rows points at records in rowItems_, and backStack_ holds the folders left on the way
 * down, its last one being the target of the parent row.
 */
#include "plugin/ui/online_file_browser_dlg.h"

#include <algorithm>

#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/list_view.h"
#include "platform/system/ascii_case.h"
#include "plugin/docs/progress_calculators.h"
#include "plugin/net/request_failure.h"
#include "plugin/net/with_recovery.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/ui/browser_columns.h"
#include "plugin/util/messages.h"
#include "plugin/util/percent_codec.h"
#include "plugin/util/url_parts.h"

namespace tarnwick {
namespace {

namespace ids = res::online_browser;
namespace pd = platform::dialogs;

// Positions in images_, so OnInitDialog has to add the icons in this order.
constexpr int kParentImage = 0;
constexpr int kFolderImage = 1;
constexpr int kColumnMargin = 25;
// The Modified and Size columns; the name takes the rest of the list.
constexpr int kModifiedColumnWidth = 130;
constexpr int kSizeColumnWidth = 70;

// Menu texts mark their access key with an ampersand, which a window caption would show literally.
std::u16string WithoutAmpersands(std::u16string text) {
  text.erase(std::remove(text.begin(), text.end(), u'&'), text.end());
  return text;
}

// The list view's sort callback wants -1, 0 or 1.
int CompareWithoutCase(const std::u16string& a, const std::u16string& b) {
  const std::weak_ordering order = platform::system::CompareIgnoringAsciiCase(a, b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Folders (the parent row among them) before files, then by address.
int CompareRows(std::uintptr_t first, std::uintptr_t second) {
  // The values compared are the item data of two rows, which FillList set to BrowserItem pointers.
  const auto* a = reinterpret_cast<const BrowserItem*>(first);
  const auto* b = reinterpret_cast<const BrowserItem*>(second);
  if (a->isFolder != b->isFolder) return a->isFolder ? -1 : 1;
  return CompareWithoutCase(a->address, b->address);
}

void StripTrailingSlashes(std::u16string& text) {
  while (!text.empty() && text.back() == u'/') text.pop_back();
}

}  // namespace

std::u16string EntryAddress(const std::u16string& href, const std::u16string& authorityUrl) {
  if (!href.empty() && href.front() == u'/') return authorityUrl + href;
  return href;
}

// "/docs/a%20b.pdf/" loses its last slash, is cut to "a%20b.pdf" and becomes "a b.pdf". Without a
// slash, rfind gives npos, which wraps to 0 when 1 is added, so the whole text is kept.
std::u16string FileNameOfAddress(const std::u16string& address) {
  std::u16string path = address;
  StripTrailingSlashes(path);
  return PercentDecodeOnce(path.substr(path.rfind(u'/') + 1));
}

COnlineFileBrowserDlg::COnlineFileBrowserDlg(const std::u16string& address, pd::WindowId owner)
    : Dialog(res::kDlgOnlineFileBrowser, res::ModuleInstance(), owner), images_(16, 16, 32) {
  const std::u16string requested = RequestUrlOf(address);
  std::u16string hostName, path, authority;
  std::uint16_t port = 0;
  // Returning here leaves targetSet() false, which PrepareSite turns into a failure.
  if (!CrackUrl(requested, &hostName, &path, &port, &authority)) return;
  site_.SetTarget(hostName, authority, SchemePrefixOf(requested), port);
  site_.SetUrlPath(path);
  site_.SetFolderPath(site_.urlPath());
  site_.MarkTargetSet();
}

COnlineFileBrowserDlg::~COnlineFileBrowserDlg() = default;

bool COnlineFileBrowserDlg::PrepareSite() {
  return WithRecovery(site_, [this] {
    // Thrown inside the callback, so that an unconfigured site goes through WithRecovery just as a
    // failed request does.
    if (!site_.targetSet()) throw RequestFailure(0);
    site_.Propfind(site_.folderPath(), 1, true);
    return true;
  });
}

bool COnlineFileBrowserDlg::ListStartFolder() {
  if (site_.ListFolder(listing_, ProgressBarObserver())) return true;
  ShowListingError();
  return false;
}

void COnlineFileBrowserDlg::ShowListingError() {
  // The browser owns the box while it is shown.
  host::WindowHandle owner = window() != nullptr ? HostWindow() : nullptr;
  // The HTTP status is the last resort: it is shown when there was neither a network error nor an
  // unreadable answer.
  if (site_.lastError() != 0) {
    // With the line that says why, as every network failure has.
    site_.ReportNetworkFailure(res::kStrOperationNetworkError, owner);
  } else if (site_.answerUnreadable()) {
    ShowMessageBox(FormatWithText(LoadMessage(res::kStrAnswerUnreadable), site_.host()), {}, kMbIconError,
                   owner);
  } else {
    ShowErrorCode(res::kStrOperationServerError, site_.httpStatus(), owner);
  }
}

bool COnlineFileBrowserDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(HostWindow(), res::kDlgOnlineFileBrowser);
  AdaptToVariant();
  // If the module icon cannot be added, a system icon takes its place. Otherwise the folder icon
  // would land at index 0 instead of kFolderImage.
  if (images_.AddModuleIcon(res::ModuleInstance(), res::kIconParentFolder) < 0) {
    images_.AddSystemIcon(pd::SystemIcon::kInformation);
  }
  images_.AddSystemIcon(pd::SystemIcon::kFolder);
  if (pd::ListView* list = List()) {
    list->SetImageList(&images_);
    list->SetExtendedStyle(list->GetExtendedStyle() | pd::kListFullRowSelect);
    // Three columns need their headings to be told apart.
    list->ModifyStyle(pd::kStyleNoColumnHeader, 0);
    // A list 500 wide leaves 500 - 25 - 130 - 70 = 275 for the name. A very narrow list would give
    // a negative width, hence the max below.
    const int nameWidth = list->GetRect().width - kColumnMargin - kModifiedColumnWidth - kSizeColumnWidth;
    list->InsertColumn(0, LoadMessage(res::kStrBrowserColumnName), std::max(0, nameWidth));
    list->InsertColumn(1, LoadMessage(res::kStrBrowserColumnModified), kModifiedColumnWidth);
    list->InsertColumn(2, LoadMessage(res::kStrBrowserColumnSize), kSizeColumnWidth);
  }
  // The filter comes first because it resets pdfFilter_, which FillList reads.
  FillFilterList();
  FillList();
  return false;
}

void COnlineFileBrowserDlg::AdaptToVariant() {
  SetCaption(WithoutAmpersands(LoadMessage(res::kStrOpenMenuLabel)));
  // The controls from the Show label down move up to the level of the file name label, and the
  // dialog loses the same height.
  const int d = VerticalDistance(ids::kFileNameLabel, ids::kShowLabel);
  MoveControlsBy({ids::kShowLabel, ids::kFilterList, pd::kIdOk, pd::kIdCancel}, 0, -d);
  ShrinkHeightBy(d);
}

void COnlineFileBrowserDlg::FillFilterList() {
  auto* filter = Get<pd::ComboBox>(ids::kFilterList);
  if (filter == nullptr) return;
  filter->AddString(LoadMessage(res::kStrAllFilesFilter));
  filter->AddString(LoadMessage(res::kStrPdfFilesFilter));
  filter->SetCurSel(0);
  pdfFilter_ = false;
}

pd::ListView* COnlineFileBrowserDlg::List() const { return Get<pd::ListView>(ids::kItemList); }

const BrowserItem* COnlineFileBrowserDlg::ItemAt(int row) const {
  const pd::ListView* list = List();
  return list != nullptr ? reinterpret_cast<const BrowserItem*>(list->GetItemData(row)) : nullptr;
}

// In the start folder the stack is empty and row 0 is an ordinary entry, so the row number alone
// is not enough.
bool COnlineFileBrowserDlg::IsParentRow(int row) const { return row == 0 && !backStack_.empty(); }

int COnlineFileBrowserDlg::ImageOfName(const std::u16string& name) {
  const std::size_t dot = name.find(u'.');
  if (dot == std::u16string::npos) return kFolderImage;
  const std::u16string extension = name.substr(dot);
  // An icon is added to images_ once per extension. A failed attempt is not cached, so the next
  // such name tries again.
  if (auto cached = iconCache_.find(extension); cached != iconCache_.end()) return cached->second;
  const int index = images_.AddFileTypeIcon(extension);
  if (index < 0) return kFolderImage;
  iconCache_.emplace(extension, index);
  return index;
}

void COnlineFileBrowserDlg::FillList() {
  pd::ListView* list = List();
  if (list == nullptr) return;
  // The rows go before their records, so that no row is left pointing at a freed BrowserItem.
  list->DeleteAllItems();
  rowItems_.clear();
  auto addRow = [&](const std::u16string& text, int image, BrowserItem item, const FolderEntry* entry) {
    // Each record has its own allocation, so the pointers kept in the rows stay valid when the
    // vector grows.
    rowItems_.push_back(std::make_unique<BrowserItem>(std::move(item)));
    const int row = list->InsertItem(list->GetItemCount(), text, image);
    list->SetItemData(row, reinterpret_cast<std::uintptr_t>(rowItems_.back().get()));
    list->SetItemText(row, 1, entry != nullptr ? ModifiedColumnText(entry->modified) : std::u16string());
    list->SetItemText(row, 2, entry != nullptr ? SizeColumnText(entry->size) : std::u16string());
  };
  if (!backStack_.empty())
    addRow(LoadMessage(res::kStrParentFolderRow), kParentImage, backStack_.back(), nullptr);
  const std::u16string authority = site_.AuthorityUrl();
  for (const auto& [name, entry] : listing_) {
    BrowserItem item{EntryAddress(entry.href, authority), entry.isFolder, entry.isPdf};
    if (entry.isFolder) {
      // Folders ignore the PDF filter, since hiding them would block the way to the PDFs inside.
      addRow(name, kFolderImage, std::move(item), &entry);
    } else if (!pdfFilter_ || entry.isPdf) {
      addRow(name, ImageOfName(name), std::move(item), &entry);
    }
  }
  // IsParentRow expects the parent row at the top. Sorting by address puts it there because the
  // address of the folder above, such as "/docs/", is a prefix of entries like "/docs/a/b" and so
  // compares lower.
  list->SortItems(CompareRows);
  SetFocusTo(ids::kItemList);
  list->SelectOnly(0);
  // Requests keep the folder's escapes; the label shows it decoded.
  folderAddress_ = site_.FolderUrl(false);
  // Any number of trailing slashes, even none, becomes exactly one: "/docs//" and "/docs" both end
  // up as "/docs/".
  StripTrailingSlashes(folderAddress_);
  folderAddress_ += u'/';
  SetDlgItemText(ids::kFolderAddressLabel, PercentDecodeOnce(folderAddress_));
}

void COnlineFileBrowserDlg::ActivateRow(int row) {
  const BrowserItem* found = ItemAt(row);
  if (found == nullptr) return;
  const BrowserItem item = *found;  // the rows are rebuilt below
  if (item.isFolder) {
    // Both the row's role and the folder being left must be noted now: the stack changes below,
    // and FillList overwrites folderAddress_.
    const bool toParent = IsParentRow(row);
    BrowserItem left{folderAddress_, true, false};
    // A folder that cannot be listed closes the browser after the message, with the stack
    // untouched.
    if (!site_.OpenFolderUrl(item.address, listing_, ProgressBarObserver())) {
      ShowListingError();
      EndDialog(pd::kIdCancel);
      return;
    }
    // Going from A into B pushes A, and the parent row in B then leads to A and pops it. The stack
    // must be right before FillList, which builds the parent row from its last element.
    if (toParent) {
      backStack_.pop_back();
    } else {
      backStack_.push_back(std::move(left));
    }
    FillList();
    return;
  }
  if (item.isPdf) {
    OpenPdfRow(item);
    return;
  }
  ShowError(res::kStrNotPdfFile, HostWindow());
  SetFocusTo(ids::kItemList);
}

void COnlineFileBrowserDlg::OpenPdfRow(const BrowserItem& item) {
  // The dialog ends with the Cancel id even though a document was picked; the caller looks at
  // pickedDocuments(), not at the result. With several files selected this runs once per PDF.
  EndDialog(pd::kIdCancel);
  picked_.push_back(item.address);
}

void COnlineFileBrowserDlg::OnRowClicked(const BrowserItem&) {}

void COnlineFileBrowserDlg::PerformOk() {
  pd::ListView* list = List();
  if (list == nullptr) return;
  const std::vector<int> selected = list->GetSelectedRows();
  if (selected.size() == 1) return ActivateRow(selected.front());
  if (selected.empty()) return;
  bool folders = false, files = false;
  for (int row : selected) {
    const BrowserItem* item = ItemAt(row);
    if (item == nullptr) continue;
    (item->isFolder ? folders : files) = true;
  }
  // A mix of folders and files has no single meaning, so nothing is opened and the selection can
  // be corrected.
  if (folders && files) return SetFocusTo(ids::kItemList);
  // Opening a folder rebuilds the rows, which makes the other selected row numbers stale, so just
  // the first folder is opened.
  if (folders) return ActivateRow(selected.front());
  // Each file in list order; no folder is listed here, so the rows stay
  // as they are. The opens wait until the browser has closed.
  for (int row : selected) ActivateRow(row);
}

void COnlineFileBrowserDlg::OnOK() { PerformOk(); }

bool COnlineFileBrowserDlg::OnCommand(const pd::ControlEvent& event) {
  if (event.controlId == ids::kFilterList && event.kind == pd::ControlEventKind::kSelectionChanged) {
    const auto* filter = Get<pd::ComboBox>(ids::kFilterList);
    const bool pdfOnly =
        filter != nullptr && filter->GetLBText(filter->GetCurSel()) == LoadMessage(res::kStrPdfFilesFilter);
    // Choosing the same filter again leaves the rows and the selection alone.
    if (pdfOnly != pdfFilter_) {
      pdfFilter_ = pdfOnly;
      FillList();
    }
    return true;
  }
  return Dialog::OnCommand(event);
}

void COnlineFileBrowserDlg::OnNotify(const pd::ControlEvent& event) {
  // A negative item means the click hit no row.
  if (event.controlId != ids::kItemList || event.item < 0) return;
  if (event.kind == pd::ControlEventKind::kDoubleClicked) {
    ActivateRow(event.item);
  } else if (event.kind == pd::ControlEventKind::kClicked) {
    if (const BrowserItem* item = ItemAt(event.item)) OnRowClicked(*item);
  }
}

}  // namespace tarnwick
