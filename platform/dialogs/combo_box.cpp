#include "platform/dialogs/combo_box.h"

#include <algorithm>

namespace platform::dialogs {

ComboBox::ComboBox(Dialog& dialog, const ControlTemplate& source, PixelRect rect)
    : Control(dialog, source, rect), entries_((source.style & kStyleSortAscending) != 0) {}

std::u16string ComboBox::GetText() const {
  if (!HasEditPart()) return entries_.Text(selected_);
  return Control::GetText();
}

void ComboBox::SetText(std::u16string_view text) {
  if (HasEditPart()) Control::SetText(text);
}

bool ComboBox::DeleteString(int index) { return entries_.Delete(index, selected_); }

void ComboBox::ResetContent() {
  entries_.Clear();
  selected_ = -1;
  if (HasEditPart()) Control::SetText(u"");
}

bool ComboBox::SetCurSel(int index) {
  if (!entries_.IsEntry(index)) {
    // An index out of range clears the selection but leaves the edit text as it was; -1 takes this
    // path too and counts as success.
    selected_ = -1;
    return index == -1;
  }
  selected_ = index;
  if (HasEditPart()) Control::SetText(entries_.Text(index));
  return true;
}

void ComboBox::SetEditSel(int start, int end) {
  const int size = static_cast<int>(GetText().size());
  // With five characters of text, (1, -1) gives 1 to 5 and (-3, 9) gives 0 to 5.
  editSel_ = {start < 0 ? 0 : std::min(start, size), end < 0 ? size : std::min(end, size)};
}

std::string ComboBox::UserSetText(std::u16string_view text) {
  if (!HasEditPart()) return Refusal("typed text (choose an entry with select)");
  if (text.find_first_of(u"\r\n") != std::u16string_view::npos) return Refusal("line breaks");
  Control::SetText(text);
  // Typed text is not matched against the entries, so the selection goes even when the text equals
  // one of them.
  selected_ = -1;
  editSel_ = {static_cast<int>(text.size()), static_cast<int>(text.size())};
  Notify(ControlEventKind::kEditChanged);
  return {};
}

std::string ComboBox::UserSelect(const std::vector<int>& rows) {
  if (rows.size() != 1) return Refusal("several entries");
  std::optional<int> entry = EntryOfShownRow(entries_.Shown(filter()), rows.front());
  if (!entry) return "control " + std::to_string(id()) + " has no entry " + std::to_string(rows.front());
  SetCurSel(*entry);
  Notify(ControlEventKind::kSelectionChanged, *entry);
  return {};
}

std::optional<int> ComboBox::FindRowByText(std::u16string_view text) const {
  return entries_.FindShownRow(filter(), text);
}

std::string ComboBox::UserFilter(std::u16string_view text) {
  SetFilterText(text);
  return {};
}

void ComboBox::Describe(ControlView& view) const {
  view.text = GetText();
  entries_.Describe(selected_, filter(), view.rows);
}

}  // namespace platform::dialogs
