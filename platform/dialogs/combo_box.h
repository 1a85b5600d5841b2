// A combo box: a drop-down combo with an edit part (kComboBox) or a
// drop-down list without one (kDropDownList). kStyleSortAscending keeps
// added entries sorted.
//
// User actions: choosing an entry selects it, puts its text in the edit
// part and reports kSelectionChanged; typing (combo only) replaces the edit
// text, clears the selection and reports kEditChanged.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/dialogs/control.h"
#include "platform/dialogs/string_list.h"

namespace platform::dialogs {

class ComboBox : public Control {
 public:
  ComboBox(Dialog& dialog, const ControlTemplate& source, PixelRect rect);

  bool HasEditPart() const { return kind() == ControlKind::kComboBox; }

  // The edit part's text; for a drop-down list the selected entry's text.
  std::u16string GetText() const override;
  void SetText(std::u16string_view text) override;

  int AddString(std::u16string_view text) { return entries_.Add(text); }
  int InsertString(int index, std::u16string_view text) { return entries_.Insert(index, text); }
  bool DeleteString(int index);
  void ResetContent();
  int GetCount() const { return entries_.count(); }
  std::u16string GetLBText(int index) const { return entries_.Text(index); }
  bool SetItemData(int index, std::uintptr_t data) { return entries_.SetData(index, data); }
  std::uintptr_t GetItemData(int index) const { return entries_.Data(index); }
  // -1 when nothing matches (ASCII case ignored, as the system does).
  int FindStringExact(int start, std::u16string_view text) const { return entries_.FindExact(start, text); }

  // Selects `index` (-1: nothing); a combo's edit part takes its text.
  // False for an index out of range (the selection is then cleared).
  bool SetCurSel(int index);
  int GetCurSel() const { return selected_; }

  // Selection within the edit part (end -1: to the end).
  void SetEditSel(int start, int end);
  std::pair<int, int> GetEditSel() const { return editSel_; }

  std::string UserSetText(std::u16string_view text) override;
  std::string UserSelect(const std::vector<int>& rows) override;
  std::optional<int> FindRowByText(std::u16string_view text) const override;
  std::string UserFilter(std::u16string_view text) override;
  void Describe(ControlView& view) const override;

 private:
  StringList entries_;
  int selected_ = -1;
  std::pair<int, int> editSel_{0, 0};
};

}  // namespace platform::dialogs
