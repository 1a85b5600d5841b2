/*
 * Shows a site's address, the active document's folder and the site's recent folders, and starts
 * the online browser on whichever is chosen. Host-drawn controls are attached to the dialog's own
 * controls, and the dialog's list boxes hold the same rows, so a selection arrives in OnCommand as
 * an index. That index is looked up in recentFolders_, so host list, list box and vector must keep
 * one order. OnInitDialog measures a row, fills the lists and only then sets initialised_; until
 * that point Update, OnMessage and LayOut do nothing. OnDestroy gives the host controls back and
 * clears the flag.
 */
#include "plugin/shell/site_entry_page.h"

#include <algorithm>

#include "platform/dialogs/list_box.h"
#include "platform/system/ascii_case.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/resource_ids.h"
#include "plugin/shell/current_location.h"
#include "plugin/shell/host_entry.h"
#include "plugin/shell/online_browsing.h"
#include "plugin/shell/png_resource.h"
#include "plugin/shell/site_store.h"
#include "plugin/util/messages.h"
#include "plugin/util/percent_codec.h"

namespace tarnwick {
namespace {

namespace ids = res::site_entry_page;
namespace pd = platform::dialogs;

constexpr std::int32_t kHostButton = 0;
constexpr std::int32_t kHostLabel = 9;
constexpr std::int32_t kHostListBox = 10;
constexpr std::int32_t kTitleFontSize = 20;
constexpr std::uint32_t kTitleColour = 0x895433;  // red 51, green 84, blue 137 as 0xBBGGRR
constexpr std::int32_t kHeadingFontSize = 14;
constexpr std::uint32_t kHeadingColour = 0x323232;
constexpr int kPageBottomMargin = 150;
constexpr int kMinimumRows = 3;
constexpr int kBrowseGap = 10;
constexpr int kBrowseSide = 80;

host::WindowHandle AsHost(pd::WindowId window) { return reinterpret_cast<host::WindowHandle>(window); }

// Gives null when the dialog has no control with this id, so callers test the result before
// styling or filling it. The page keeps the handle and must give it back with the destroy call of
// the same kind, as OnDestroy does.
host::DrawnControlHandle HostControl(pd::Dialog& page, std::uint32_t id, std::int32_t kind) {
  pd::Control* control = page.GetControl(id);
  if (control == nullptr) return nullptr;
  return host::HostBackstage::CreateControl(AsHost(control->window()), static_cast<std::int32_t>(id), kind);
}

// Clearing the handle makes a second call harmless. The destroy function is passed in because
// labels, lists and buttons share one handle type.
void Release(host::DrawnControlHandle& control, void (*destroy)(host::DrawnControlHandle)) {
  if (control != nullptr) destroy(control);
  control = nullptr;
}

}  // namespace

// Name "Plans" with address "/My%20Plans" gives the lines "Plans", "/My Plans" and "/My%20Plans".
// Only the address is decoded here; a name that is still encoded must be decoded by the caller.
std::u16string FolderRowText(const std::u16string& name, const std::u16string& address) {
  return name + u'\n' + PercentDecodeOnce(address) + u'\n' + address;
}

CSPSiteEntryPage::CSPSiteEntryPage(const std::u16string& siteAddress, bool forSave, pd::WindowId parent)
    : Dialog(res::kDlgSiteEntryPage, res::ModuleInstance(), parent),
      siteAddress_(siteAddress),
      forSave_(forSave) {}

CSPSiteEntryPage::~CSPSiteEntryPage() {
  // The window must go while this object's handlers still exist.
  DestroyWindow();
}

bool CSPSiteEntryPage::OnInitDialog() {
  Dialog::OnInitDialog();
  TranslateDialog(AsHost(window()), res::kDlgSiteEntryPage);
  // The current folder's list is one row tall: the height of each row the
  // host draws (a name over its address), before the list may be hidden.
  const pd::Control* oneRow = GetControl(ids::kCurrentFolderList);
  rowHeight_ = oneRow != nullptr ? oneRow->GetRect().height : 0;
  // Without a usable measurement a row counts as two base units high, one for each of two text
  // lines. LayOut multiplies by this, so zero would collapse the list.
  if (rowHeight_ <= 0) rowHeight_ = 2 * baseUnits().y;
  // This may move the recent folders up, so it runs before FillRecentFolders attaches the host's
  // list to them and before LayOut reads their position.
  ShowCurrentFolder();
  SetDlgItemText(ids::kTitleStatic, siteAddress_);
  if ((title_ = HostControl(*this, ids::kTitleStatic, kHostLabel)) != nullptr) {
    host::BitmapHandle icon = LoadPngResource(res::kPngSiteEntry);
    host::HostLabel::SetIcon(title_, icon);
    host::HostBitmap::Release(icon);
    host::HostLabel::SetFont(title_, kTitleFontSize);
    host::HostLabel::SetTextColor(title_, kTitleColour);
  }
  for (auto [id, handle] : {std::pair{ids::kCurrentFolderHeading, &currentHeading_},
                            std::pair{ids::kRecentFoldersHeading, &recentHeading_}}) {
    // A heading the host cannot draw is skipped, and the other one is still styled.
    if ((*handle = HostControl(*this, id, kHostLabel)) == nullptr) continue;
    host::HostLabel::SetFont(*handle, kHeadingFontSize);
    host::HostLabel::SetTextColor(*handle, kHeadingColour);
  }
  FillRecentFolders();
  if ((browse_ = HostControl(*this, ids::kBrowseButton, kHostButton)) != nullptr) {
    host::BitmapHandle image = LoadPngResource(res::kPngBrowseButton);
    host::HostButton::SetImage(browse_, image);
    host::HostBitmap::Release(image);
    host::HostButton::SetAlignment(browse_, 2);
    host::HostButton::SetImageSpacing(browse_, 10);
    host::HostButton::SetStyle(browse_, 2);
  }
  // Must precede LayOut, which returns at once while the flag is false.
  initialised_ = true;
  LayOut();
  return false;
}

void CSPSiteEntryPage::ShowCurrentFolder() {
  CurrentLocation& location = CurrentLocation::Process();
  // Without an active document's folder currentFolder_ stays empty, which also makes OnCommand
  // ignore the hidden list.
  if (location.TakeActiveDocument()) {
    currentFolder_ = location.FolderAddress();
    const std::u16string row = FolderRowText(PercentDecodeOnce(location.FolderName()), currentFolder_);
    if ((currentList_ = HostControl(*this, ids::kCurrentFolderList, kHostListBox)) != nullptr) {
      host::BitmapHandle image = LoadPngResource(res::kPngFolderRow);
      const std::int32_t index = host::HostListBox::AddImage(currentList_, image);
      host::HostBitmap::Release(image);
      host::HostListBox::AddRow(currentList_, row.c_str(), index);
    }
    // The list window under the host's drawing carries the row, so that
    // choosing it reaches this page.
    if (auto* list = Get<pd::ListBox>(ids::kCurrentFolderList)) list->AddString(row);
    return;
  }
  // With the headings at 40 and 120, d is 80: the recent heading and its list both move up by 80,
  // closing the gap the hidden controls leave.
  const int d = VerticalDistance(ids::kCurrentFolderHeading, ids::kRecentFoldersHeading);
  HideControls({ids::kCurrentFolderHeading, ids::kCurrentFolderList});
  MoveControlsBy({ids::kRecentFoldersHeading, ids::kRecentFoldersList}, 0, -d);
}

void CSPSiteEntryPage::FillRecentFolders() {
  SiteStore& sites = SiteStore::Process();
  recentFolders_.clear();
  auto* mirror = Get<pd::ListBox>(ids::kRecentFoldersList);
  if (mirror != nullptr) mirror->ResetContent();
  std::int32_t image = -1;
  // The host list has no clearing call: a fresh one replaces it.
  if (recentList_ != nullptr) host::HostListBox::Destroy(recentList_);
  // The assignment replaces the destroyed handle even on failure, when it becomes null and the
  // rows go to the list box alone.
  if ((recentList_ = HostControl(*this, ids::kRecentFoldersList, kHostListBox)) != nullptr) {
    host::BitmapHandle folder = LoadPngResource(res::kPngFolderRow);
    image = host::HostListBox::AddImage(recentList_, folder);
    host::HostBitmap::Release(folder);
  }
  // A site without a folder list leaves both lists and the vector empty, as they were already
  // cleared above.
  if (!sites.ResetFolders(siteAddress_)) return;
  // The store walks from oldest to newest, and each folder goes in at position 0 of all three
  // lists. Folders A, B, C therefore end as C, B, A, and item 0 means C everywhere. Inserting at
  // another place in just one of them would open the wrong folder.
  while (sites.NextFolder()) {
    const std::u16string address = sites.CurrentFolderAddress();
    const std::u16string row = FolderRowText(sites.CurrentFolderName(), address);
    if (recentList_ != nullptr) host::HostListBox::InsertRow(recentList_, 0, row.c_str(), image);
    if (mirror != nullptr) mirror->InsertString(0, row);
    recentFolders_.insert(recentFolders_.begin(), address);
  }
}

void CSPSiteEntryPage::LayOut() {
  auto* list = Get<pd::ListBox>(ids::kRecentFoldersList);
  pd::Control* browse = GetControl(ids::kBrowseButton);
  if (!initialised_ || list == nullptr || browse == nullptr) return;
  pd::PixelRect place = list->GetRect();
  // The count comes from the list box, so FillRecentFolders has to run first. A negative count is
  // treated as no rows.
  const int rows = std::max(list->GetCount(), 0);
  const int available = GetClientRect().height - place.top - kPageBottomMargin;
  const int wanted = rows * rowHeight_;
  // With rows 30 high and 8 folders, 240 is wanted. If 300 is available the list gets 240; if 200,
  // it gets 200; if only 50, it gets 90, the height of three rows. A single folder never gets less
  // than its own 30, even when the bottom margin is used up.
  place.height =
      wanted <= available ? wanted : std::max(available, std::min(rows, kMinimumRows) * rowHeight_);
  list->Move(place);
  pd::PixelRect button = browse->GetRect();
  button.top = place.top + place.height + kBrowseGap;
  button.width = button.height = kBrowseSide;  // at 96 dots per inch
  browse->Move(button);
}

bool CSPSiteEntryPage::OnCommand(const pd::ControlEvent& event) {
  if (event.controlId == ids::kBrowseButton && event.kind == pd::ControlEventKind::kClicked) {
    RunOnlineFileBrowser(SiteStore::Process().GetSiteAddress(siteAddress_), forSave_);
    return true;
  }
  if (event.kind != pd::ControlEventKind::kSelectionChanged) return Dialog::OnCommand(event);
  if (event.controlId == ids::kRecentFoldersList && event.item >= 0 &&
      static_cast<std::size_t>(event.item) < recentFolders_.size()) {
    // A copy, because Update can refill recentFolders_ while the browser runs, and a reference
    // into the vector would then dangle.
    const std::u16string folder = recentFolders_[static_cast<std::size_t>(event.item)];
    RunOnlineFileBrowser(folder, forSave_);
    return true;
  }
  // The item index is not needed, since this list holds a single row.
  if (event.controlId == ids::kCurrentFolderList && !currentFolder_.empty()) {
    const std::u16string folder = currentFolder_;
    RunOnlineFileBrowser(folder, forSave_);
    return true;
  }
  return Dialog::OnCommand(event);
}

void CSPSiteEntryPage::Update(const std::u16string& site) {
  if (window() == nullptr || !initialised_) return;
  // The page hears of changes to other sites too, and capitals in the address do not make it a
  // different site. LayOut follows the refill because the number of rows may have changed.
  if (platform::system::EqualsIgnoringAsciiCase(site, siteAddress_)) {
    FillRecentFolders();
    LayOut();
  }
}

void CSPSiteEntryPage::OnMessage(const pd::WindowMessage& message) {
  if (message.message != pd::kMsgSize || !initialised_) return;
  // Sent by the host's window code: nothing thrown here may reach it.
  RunHostEntry(HostEntryKind::kSilent, [this] { LayOut(); });
}

// The host controls go before the base class finishes its own handling. With the flag cleared, a
// late size message or Update finds nothing to do.
void CSPSiteEntryPage::OnDestroy() {
  Release(browse_, [](host::DrawnControlHandle c) { host::HostButton::Destroy(c); });
  Release(currentList_, [](host::DrawnControlHandle c) { host::HostListBox::Destroy(c); });
  Release(recentList_, [](host::DrawnControlHandle c) { host::HostListBox::Destroy(c); });
  Release(title_, [](host::DrawnControlHandle c) { host::HostLabel::Destroy(c); });
  Release(currentHeading_, [](host::DrawnControlHandle c) { host::HostLabel::Destroy(c); });
  Release(recentHeading_, [](host::DrawnControlHandle c) { host::HostLabel::Destroy(c); });
  initialised_ = false;
  Dialog::OnDestroy();
}

}  // namespace tarnwick
