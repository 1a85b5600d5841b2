// CSavetoOnlineBrowserDlg: the save variant of the online file browser. The
// user picks or types a file name in the current folder; the save itself
// runs after the browser has closed (SaveToOnlineTarget).
#pragma once

#include <optional>
#include <string>

#include "plugin/ui/online_file_browser_dlg.h"

namespace tarnwick {

// What the save variant hands on when the user pressed Save.
struct SaveAsChoice {
  std::u16string localPath;  // the active document's file; may be empty
  std::u16string fileName;   // ends in ".pdf"
  std::u16string targetUrl;  // the folder address and the encoded file name
  bool overwrite = false;    // the user agreed to replace an existing file
};

class CSavetoOnlineBrowserDlg : public COnlineFileBrowserDlg {
 public:
  CSavetoOnlineBrowserDlg(const std::u16string& address, platform::dialogs::WindowId owner);

  // Set when the dialog ended with a file to save.
  const std::optional<SaveAsChoice>& choice() const { return choice_; }

 protected:
  bool OnInitDialog() override;
  void OnRowClicked(const BrowserItem& item) override;
  void PerformOk() override;
  void FillFilterList() override;
  void AdaptToVariant() override;
  void OpenPdfRow(const BrowserItem& item) override;

 private:
  bool TargetExists(const std::u16string& targetUrl);

  std::u16string localPath_;
  std::optional<SaveAsChoice> choice_;
};

// The file name typed into the save box as it is saved: white space
// trimmed, ".pdf" appended unless the name ends in exactly ".pdf"
// ("report.PDF" becomes "report.PDF.pdf"). Empty for a blank name.
std::u16string SaveAsFileName(const std::u16string& typed);

// The file name part of a local path: after its last "/" or "\".
std::u16string LocalFileNameOf(const std::u16string& path);

}  // namespace tarnwick
