// An edit box: single- or multi-line, optionally read-only, digits-only or
// a password box, with a length limit and a selection.
//
// A user's text replaces the whole contents: in a multi-line box each line
// break becomes CR LF; a single-line box refuses line breaks; the text is
// cut at the length limit (in UTF-16 units) as typing would stop there.
// The dialog's own SetText is not limited, as with the system's edit.
#pragma once

#include <cstddef>
#include <utility>

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class EditBox : public Control {
 public:
  using Control::Control;

  void SetText(std::u16string_view text) override;

  // Most units a user may type; 0 for no limit.
  void SetLimitText(std::size_t limit) { limit_ = limit; }
  std::size_t limitText() const { return limit_; }

  // Selects units [start, end); end -1 (or past the end) means to the end.
  void SetSel(int start, int end);
  void SelectAll() { SetSel(0, -1); }
  std::pair<std::size_t, std::size_t> GetSel() const { return {selStart_, selEnd_}; }
  // Replaces the selection with `text` and puts the caret after it.
  void ReplaceSel(std::u16string_view text);

  void SetReadOnly(bool readOnly);
  bool IsReadOnly() const { return HasStyle(kStyleReadOnly); }
  bool IsMultiLine() const { return HasStyle(kStyleMultiLine); }

  std::string UserSetText(std::u16string_view text) override;
  bool UserEnter() override;
  void Describe(ControlView& view) const override;

 private:
  std::size_t limit_ = 0;
  std::size_t selStart_ = 0;
  std::size_t selEnd_ = 0;
};

}  // namespace platform::dialogs
