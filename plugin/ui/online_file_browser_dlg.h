// COnlineFileBrowserDlg: walks the folders of a SharePoint site and picks
// PDF documents to open. CSavetoOnlineBrowserDlg (its save variant) shares
// the template, the listing, the navigation and the icons.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "platform/dialogs/image_list.h"
#include "plugin/net/folder_table.h"
#include "plugin/net/site_web_services.h"

namespace platform::dialogs {
class ListView;
}

namespace tarnwick {

// One folder or file of the listing: its full address as requested.
struct BrowserItem {
  std::u16string address;
  bool isFolder = false;
  bool isPdf = false;
};

class COnlineFileBrowserDlg : public platform::dialogs::Dialog {
 public:
  // Configures the site client from `address` (a folder or file address);
  // an address that cannot be cracked leaves it unconfigured.
  COnlineFileBrowserDlg(const std::u16string& address, platform::dialogs::WindowId owner);
  ~COnlineFileBrowserDlg() override;

  // Probes the start folder, asking for credentials or the sign-in as the
  // server wants; the failures are shown. False when it cannot be reached.
  bool PrepareSite();
  // Lists the start folder; a failure shows 1119 or 1120.
  bool ListStartFolder();

  // The PDF addresses picked for opening, in the order they were chosen.
  const std::vector<std::u16string>& pickedDocuments() const { return picked_; }
  CSiteWebServices& site() { return site_; }
  // The current folder's address as requested, ending in one "/".
  const std::u16string& folderAddress() const { return folderAddress_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnCommand(const platform::dialogs::ControlEvent& event) override;
  void OnNotify(const platform::dialogs::ControlEvent& event) override;

  // The five operations of the variants.
  virtual void OnRowClicked(const BrowserItem& item);
  virtual void PerformOk();
  virtual void FillFilterList();
  virtual void AdaptToVariant();
  virtual void OpenPdfRow(const BrowserItem& item);

  // Opens a folder row, hands a PDF row to OpenPdfRow, refuses the rest.
  void ActivateRow(int row);
  void FillList();
  platform::dialogs::ListView* List() const;
  const BrowserItem* ItemAt(int row) const;
  host::WindowHandle HostWindow() const { return reinterpret_cast<host::WindowHandle>(window()); }

  bool pdfFilter_ = false;

 private:
  int ImageOfName(const std::u16string& name);
  void ShowListingError();
  bool IsParentRow(int row) const;

  CSiteWebServices site_;
  FolderTable listing_;
  // The records the rows point at; rebuilt with the rows.
  std::vector<std::unique_ptr<BrowserItem>> rowItems_;
  std::vector<BrowserItem> backStack_;
  std::map<std::u16string, int> iconCache_;
  std::u16string folderAddress_;
  platform::dialogs::ImageList images_;
  std::vector<std::u16string> picked_;
};

// The address of a listed entry: an absolute href as sent, a server-relative
// one after the site's scheme and authority.
std::u16string EntryAddress(const std::u16string& href, const std::u16string& authorityUrl);

// The file name a row's address ends in, decoded once.
std::u16string FileNameOfAddress(const std::u16string& address);

}  // namespace tarnwick
