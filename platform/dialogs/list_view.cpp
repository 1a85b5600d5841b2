#include "platform/dialogs/list_view.h"

#include <algorithm>

namespace platform::dialogs {

int ListView::InsertColumn(int index, std::u16string_view heading, int widthPixels) {
  // Clamping makes any index usable: with two columns, 9 appends at 2 and -1 inserts at 0.
  index = std::clamp(index, 0, GetColumnCount());
  columns_.insert(columns_.begin() + index, Column{std::u16string(heading), widthPixels});
  for (Row& row : rows_) {
    // Only rows that reach the new column need shifting. Cells {a, b} become {a, empty, b} for
    // index 1; for index 2 they stay as they are, since a missing cell already reads as empty.
    if (static_cast<int>(row.cells.size()) > index) row.cells.insert(row.cells.begin() + index, u"");
  }
  return index;
}

int ListView::GetColumnWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? columns_[static_cast<std::size_t>(column)].width : 0;
}

void ListView::SetColumnWidth(int column, int widthPixels) {
  if (column >= 0 && column < GetColumnCount())
    columns_[static_cast<std::size_t>(column)].width = widthPixels;
}

std::u16string ListView::GetColumnHeading(int column) const {
  return column >= 0 && column < GetColumnCount() ? columns_[static_cast<std::size_t>(column)].heading : u"";
}

// The new row starts with a single cell, however many columns exist, and is neither selected nor
// checked.
int ListView::InsertItem(int index, std::u16string_view text, int image) {
  index = std::clamp(index, 0, GetItemCount());
  Row row;
  row.cells.emplace_back(text);
  row.image = image;
  rows_.insert(rows_.begin() + index, std::move(row));
  return index;
}

bool ListView::DeleteItem(int row) {
  if (!IsRow(row)) return false;
  rows_.erase(rows_.begin() + row);
  return true;
}

void ListView::DeleteAllItems() { rows_.clear(); }

bool ListView::SetItemText(int row, int column, std::u16string_view text) {
  // Column 0 is accepted even when no column has been inserted, because InsertItem stores a text
  // there in that case too.
  if (!IsRow(row) || column < 0 || column >= std::max(1, GetColumnCount())) return false;
  auto& cells = rows_[static_cast<std::size_t>(row)].cells;
  // Setting column 3 of a one-cell row makes four cells, with 1 and 2 left empty.
  if (static_cast<int>(cells.size()) <= column) cells.resize(static_cast<std::size_t>(column) + 1);
  cells[static_cast<std::size_t>(column)] = std::u16string(text);
  return true;
}

std::u16string ListView::GetItemText(int row, int column) const {
  if (!IsRow(row) || column < 0) return {};
  const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
  return column < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(column)] : u"";
}

bool ListView::SetItemImage(int row, int image) {
  if (!IsRow(row)) return false;
  rows_[static_cast<std::size_t>(row)].image = image;
  return true;
}

int ListView::GetItemImage(int row) const {
  // -1 stands both for a row without an image and for a row out of range.
  return IsRow(row) ? rows_[static_cast<std::size_t>(row)].image : -1;
}

bool ListView::SetItemData(int row, std::uintptr_t data) {
  if (!IsRow(row)) return false;
  rows_[static_cast<std::size_t>(row)].data = data;
  return true;
}

std::uintptr_t ListView::GetItemData(int row) const {
  return IsRow(row) ? rows_[static_cast<std::size_t>(row)].data : 0;
}

bool ListView::SetCheck(int row, bool checked) {
  if (!IsRow(row)) return false;
  rows_[static_cast<std::size_t>(row)].checked = checked;
  return true;
}

bool ListView::GetCheck(int row) const { return IsRow(row) && rows_[static_cast<std::size_t>(row)].checked; }

bool ListView::SetItemSelected(int row, bool selected) {
  if (!IsRow(row)) return false;
  // The clearing must come before the flag is set below, or it would wipe out the new selection.
  // Deselecting touches this row alone.
  if (selected && HasStyle(kStyleSingleSelection)) SelectOnly(-1);
  rows_[static_cast<std::size_t>(row)].selected = selected;
  return true;
}

bool ListView::IsItemSelected(int row) const {
  return IsRow(row) && rows_[static_cast<std::size_t>(row)].selected;
}

// An index out of range acts like -1: everything is cleared and nothing gets selected.
void ListView::SelectOnly(int row) {
  for (Row& each : rows_) each.selected = false;
  if (IsRow(row)) rows_[static_cast<std::size_t>(row)].selected = true;
}

std::vector<int> ListView::GetSelectedRows() const {
  std::vector<int> selected;
  for (int i = 0; i < GetItemCount(); ++i) {
    if (rows_[static_cast<std::size_t>(i)].selected) selected.push_back(i);
  }
  return selected;
}

int ListView::GetFirstSelected() const {
  auto selected = GetSelectedRows();
  return selected.empty() ? -1 : selected.front();
}

// Sorting changes row numbers, so a number held from before may name another row afterwards; item
// data still identifies it. `compare` must be a consistent ordering, as stable_sort requires.
void ListView::SortItems(const std::function<int(std::uintptr_t, std::uintptr_t)>& compare) {
  std::stable_sort(rows_.begin(), rows_.end(),
                   [&](const Row& first, const Row& second) { return compare(first.data, second.data) < 0; });
}

bool ListView::PassesFilter(const Row& row) const {
  if (!filter().active()) return true;
  return std::any_of(row.cells.begin(), row.cells.end(),
                     [this](const std::u16string& cell) { return filter().Shows(cell); });
}

std::vector<int> ListView::ShownRows() const {
  std::vector<int> shown;
  for (int i = 0; i < GetItemCount(); ++i) {
    if (PassesFilter(rows_[static_cast<std::size_t>(i)])) shown.push_back(i);
  }
  return shown;
}

std::string ListView::NoRow(int row) const {
  return "control " + std::to_string(id()) + " has no row " + std::to_string(row);
}

std::string ListView::UserSelect(const std::vector<int>& rows) {
  const std::vector<int> shown = ShownRows();
  std::vector<int> entries;
  for (int row : rows) {
    std::optional<int> entry = EntryOfShownRow(shown, row);
    if (!entry) return NoRow(row);
    entries.push_back(*entry);
  }
  if (rows.size() > 1 && HasStyle(kStyleSingleSelection)) return Refusal("several rows (single selection)");
  SelectOnly(-1);
  for (int entry : entries) {
    rows_[static_cast<std::size_t>(entry)].selected = true;
    Notify(ControlEventKind::kItemChanged, entry);
    Notify(ControlEventKind::kClicked, entry);
  }
  return {};
}

std::string ListView::UserToggle(int row) {
  if ((extendedStyle_ & kListCheckBoxes) == 0) return Refusal("toggles (no check boxes)");
  std::optional<int> entry = EntryOfShownRow(ShownRows(), row);
  if (!entry) return NoRow(row);
  Row& toggled = rows_[static_cast<std::size_t>(*entry)];
  toggled.checked = !toggled.checked;
  Notify(ControlEventKind::kItemChanged, *entry);
  return {};
}

std::string ListView::UserDoubleClick(int row) {
  std::optional<int> entry = EntryOfShownRow(ShownRows(), row);
  if (row != -1 && !entry) return NoRow(row);
  if (entry) {
    SelectOnly(*entry);
    Notify(ControlEventKind::kItemChanged, *entry);
    Notify(ControlEventKind::kClicked, *entry);
  }
  Notify(ControlEventKind::kDoubleClicked, entry.value_or(-1));
  return {};
}

std::optional<int> ListView::FindRowByText(std::u16string_view text) const {
  const std::vector<int> shown = ShownRows();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (GetItemText(shown[i], 0) == text) return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string ListView::UserFilter(std::u16string_view text) {
  SetFilterText(text);
  return {};
}

void ListView::Describe(ControlView& view) const {
  view.hasImages = images_ != nullptr;
  for (int i = 0; images_ != nullptr && i < images_->count(); ++i) view.images.push_back(images_->at(i));
  if (!HasStyle(kStyleNoColumnHeader)) {
    for (const Column& column : columns_) view.columns.push_back(column.heading);
  }
  const std::size_t cellCount = std::max<std::size_t>(1, columns_.size());
  for (const Row& row : rows_) {
    if (!PassesFilter(row)) continue;
    RowView rowView;
    rowView.cells = row.cells;
    rowView.cells.resize(cellCount);
    rowView.image = row.image;
    rowView.selected = row.selected;
    if ((extendedStyle_ & kListCheckBoxes) != 0) rowView.checked = row.checked;
    view.rows.push_back(std::move(rowView));
  }
}

}  // namespace platform::dialogs
