// CSPSiteEntryPage: the page of one site on the host's Open or Save As file
// page: the site's address, the active document's folder, the site's
// recent folders and a Browse button. A modeless child dialog the host
// creates and destroys as it shows the entry.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "plugin/shell/simple_observer.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CSPSiteEntryPage : public platform::dialogs::Dialog, public CSimpleObserver {
 public:
  CSPSiteEntryPage(const std::u16string& siteAddress, bool forSave, platform::dialogs::WindowId parent);
  ~CSPSiteEntryPage() override;

  // The recent folders of `site` changed: refilled when it is this page's.
  void Update(const std::u16string& site) override;

  const std::u16string& siteAddress() const { return siteAddress_; }
  bool forSave() const { return forSave_; }
  bool initialised() const { return initialised_; }

 protected:
  bool OnInitDialog() override;
  bool OnCommand(const platform::dialogs::ControlEvent& event) override;
  void OnDestroy() override;
  // The host gave the page a new size: the lists and Browse are laid out again.
  void OnMessage(const platform::dialogs::WindowMessage& message) override;

 private:
  void ShowCurrentFolder();
  void FillRecentFolders();
  void LayOut();

  host::DrawnControlHandle title_ = nullptr;
  host::DrawnControlHandle currentHeading_ = nullptr;
  host::DrawnControlHandle recentHeading_ = nullptr;
  host::DrawnControlHandle currentList_ = nullptr;
  host::DrawnControlHandle recentList_ = nullptr;
  host::DrawnControlHandle browse_ = nullptr;
  std::u16string siteAddress_;
  bool forSave_;
  bool initialised_ = false;
  // How tall the host draws a folder's row (name over address), in pixels.
  int rowHeight_ = 0;
  // The folder address of each recent-folder row, newest first.
  std::vector<std::u16string> recentFolders_;
  std::u16string currentFolder_;
};

// A folder's row in the page's lists: its name, its address as shown and
// its address as requested, each on a line.
std::u16string FolderRowText(const std::u16string& name, const std::u16string& address);

}  // namespace tarnwick
