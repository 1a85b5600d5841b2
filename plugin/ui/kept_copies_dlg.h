// The kept local copies, listed (name, address, last change) to open one
// read-only, save one to a folder or discard one; and the question of the
// folder to save one in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "plugin/net/local_copies.h"
#include "sdk/host_api.h"

namespace tarnwick {

enum class KeptCopyAction { kClose, kOpen, kSaveToFolder, kDiscard };

struct KeptCopyPick {
  KeptCopyAction action = KeptCopyAction::kClose;
  std::size_t index = 0;  // into the listed copies, for every action but kClose
};

class CKeptCopiesDlg : public platform::dialogs::Dialog {
 public:
  // `copies` (not owned) must outlive the dialog.
  CKeptCopiesDlg(const std::vector<KeptCopy>& copies, platform::dialogs::WindowId parent);

  KeptCopyPick choice;

 protected:
  bool OnInitDialog() override;
  bool OnCommand(const platform::dialogs::ControlEvent& event) override;
  void OnNotify(const platform::dialogs::ControlEvent& event) override;

 private:
  // Ends with `action` on list row `row`; without a row it asks for one.
  void Choose(KeptCopyAction action, int row);

  const std::vector<KeptCopy>& copies_;
};

// Runs the list; Close, Esc, the close box and the end of input give kClose.
KeptCopyPick ChooseKeptCopy(const std::vector<KeptCopy>& copies, host::WindowHandle owner);

class CSaveKeptCopyDlg : public platform::dialogs::Dialog {
 public:
  CSaveKeptCopyDlg(std::u16string fileName, std::u16string folder, platform::dialogs::WindowId parent);

  // The folder as typed, valid after OK.
  std::u16string folder;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::u16string fileName_;
};

// Asks for the folder to save a copy of `fileName` in, offering `folder`;
// nothing after Cancel or the end of input.
std::optional<std::u16string> AskFolderForKeptCopy(const std::u16string& fileName,
                                                   const std::u16string& folder, host::WindowHandle owner);

}  // namespace tarnwick
