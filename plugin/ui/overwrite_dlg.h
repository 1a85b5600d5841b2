// The question asked when the server's copy of a document changed while
// the user edited it: overwrite the server's version, keep both, or save
// nothing.
#pragma once

#include <string>

#include "platform/dialogs/dialog.h"
#include "sdk/host_api.h"

namespace tarnwick {

enum class OverwriteChoice : int { kOverwrite, kKeepBoth, kDontSave };

class COverwriteDlg : public platform::dialogs::Dialog {
 public:
  // `keepBothName`: the file Keep Both makes; empty when not known yet.
  COverwriteDlg(std::u16string fileName, std::u16string keepBothName, platform::dialogs::WindowId parent);

  OverwriteChoice choice = OverwriteChoice::kDontSave;

 protected:
  bool OnInitDialog() override;
  // "Overwrite" (id 1); it is not the default button, Enter saves nothing.
  void OnOK() override;
  bool OnCommand(const platform::dialogs::ControlEvent& event) override;

 private:
  std::u16string fileName_;
  std::u16string keepBothName_;
};

// Asks about the document `fileName`, naming the file Keep Both would make
// (`keepBothName`, when known). Cancel, Esc, the close box and the end of
// input all answer kDontSave: nothing is uploaded unasked.
OverwriteChoice AskOverwriteServerVersion(const std::u16string& fileName, const std::u16string& keepBothName,
                                          host::WindowHandle owner);

}  // namespace tarnwick
