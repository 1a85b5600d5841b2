// The question asked when the server's copy of a document changed while
// the user edited it: overwrite the server's version, keep both, or save
// nothing.
#pragma once

#include <string>

#include "plugin/ui/choice_dlg.h"
#include "sdk/host_api.h"

namespace tarnwick {

enum class OverwriteChoice : int { kOverwrite, kKeepBoth, kDontSave };

// "Overwrite" is OK (id 1) but not the default button: Enter saves nothing.
class COverwriteDlg : public ChoiceDialog<OverwriteChoice> {
 public:
  // `keepBothName`: the file Keep Both makes; empty when not known yet.
  COverwriteDlg(std::u16string fileName, std::u16string keepBothName, platform::dialogs::WindowId parent);

 protected:
  void FillTexts() override;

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
