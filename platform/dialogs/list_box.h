// A list box of texts with item data and one selected entry. Choosing an
// entry reports kSelectionChanged; a double-click chooses it and reports
// kDoubleClicked.
#pragma once

#include <cstdint>

#include "platform/dialogs/control.h"
#include "platform/dialogs/string_list.h"

namespace platform::dialogs {

class ListBox : public Control {
 public:
  ListBox(Dialog& dialog, const ControlTemplate& source, PixelRect rect);

  int AddString(std::u16string_view text) { return entries_.Add(text); }
  int InsertString(int index, std::u16string_view text) { return entries_.Insert(index, text); }
  bool DeleteString(int index);
  void ResetContent();
  int GetCount() const { return entries_.count(); }
  std::u16string GetText(int index) const { return entries_.Text(index); }
  using Control::GetText;
  bool SetItemData(int index, std::uintptr_t data) { return entries_.SetData(index, data); }
  std::uintptr_t GetItemData(int index) const { return entries_.Data(index); }

  // -1 selects nothing; false for an index out of range.
  bool SetCurSel(int index);
  int GetCurSel() const { return selected_; }

  std::string UserSelect(const std::vector<int>& rows) override;
  std::string UserDoubleClick(int row) override;
  std::optional<int> FindRowByText(std::u16string_view text) const override;
  std::string UserFilter(std::u16string_view text) override;
  void Describe(ControlView& view) const override;

 private:
  StringList entries_;
  int selected_ = -1;
};

}  // namespace platform::dialogs
