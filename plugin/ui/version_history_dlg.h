// The version history of a document: every version the server keeps
// (number, modified, by whom, size, comment; the current one marked), to
// open one read-only or to restore one.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "plugin/net/web_service_records.h"
#include "sdk/host_api.h"

namespace tarnwick {

enum class VersionAction { kClose, kOpen, kRestore };

struct VersionChoice {
  VersionAction action = VersionAction::kClose;
  const VersionEntry* version = nullptr;  // one of the listed, for kOpen and kRestore
};

class CVersionHistoryDlg : public platform::dialogs::Dialog {
 public:
  // `versions` (not owned) must outlive the dialog.
  CVersionHistoryDlg(const std::vector<VersionEntry>& versions, platform::dialogs::WindowId parent);

  VersionChoice choice;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(const platform::dialogs::ControlEvent& event) override;
  void OnNotify(const platform::dialogs::ControlEvent& event) override;

 private:
  // Ends with `action` on the selected row; without one it asks for one.
  void Choose(VersionAction action, int row);

  const std::vector<VersionEntry>& versions_;
};

// Runs the dialog; Close, the close box or the end of input give kClose.
VersionChoice ChooseVersion(const std::vector<VersionEntry>& versions, host::WindowHandle owner);

}  // namespace tarnwick
