// A list view in report mode: columns, rows with cell texts, an image, item
// data, a selection and optional check boxes; rows can be sorted by their
// item data.
//
// User actions: selecting rows (one, or several without
// kStyleSingleSelection) reports kItemChanged and then kClicked for each
// row; toggling a row's check box reports kItemChanged; a double-click
// selects the row and reports kClicked and kDoubleClicked (item -1 for a
// double-click outside the rows). Filtered (`filter TEXT`), the rows an
// action numbers are those shown: the ones with a cell containing the text;
// events still name the row's index among all rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs/control.h"

namespace platform::dialogs {

class ImageList;

// Extended list view styles.
enum ListViewExtendedStyle : std::uint32_t {
  kListFullRowSelect = 1u << 0,
  kListGridLines = 1u << 1,
  kListCheckBoxes = 1u << 2,
};

class ListView : public Control {
 public:
  using Control::Control;

  // Columns. Insert returns the new column's index (at most the count).
  int InsertColumn(int index, std::u16string_view heading, int widthPixels);
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  int GetColumnWidth(int column) const;
  void SetColumnWidth(int column, int widthPixels);
  std::u16string GetColumnHeading(int column) const;

  void SetExtendedStyle(std::uint32_t styles) { extendedStyle_ = styles; }
  std::uint32_t GetExtendedStyle() const { return extendedStyle_; }

  // The images rows refer to (not owned; null for none).
  void SetImageList(const ImageList* images) { images_ = images; }
  const ImageList* GetImageList() const { return images_; }

  // Rows. InsertItem puts a row at `index` (clamped to the count) with the
  // text of column 0 and returns its index; the rows after it move down.
  int InsertItem(int index, std::u16string_view text, int image = -1);
  bool DeleteItem(int row);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(rows_.size()); }

  // Cell texts; false / empty for a row or column out of range.
  bool SetItemText(int row, int column, std::u16string_view text);
  std::u16string GetItemText(int row, int column) const;
  bool SetItemImage(int row, int image);
  int GetItemImage(int row) const;

  // Item data: 0 until set; 0 for a row out of range.
  bool SetItemData(int row, std::uintptr_t data);
  std::uintptr_t GetItemData(int row) const;

  // Check boxes (kListCheckBoxes).
  bool SetCheck(int row, bool checked);
  bool GetCheck(int row) const;

  // Selection. SetItemSelected leaves other rows alone; SelectOnly clears
  // them; -1 selects nothing.
  bool SetItemSelected(int row, bool selected);
  bool IsItemSelected(int row) const;
  void SelectOnly(int row);
  // Selected rows in list order.
  std::vector<int> GetSelectedRows() const;
  int GetSelectedCount() const { return static_cast<int>(GetSelectedRows().size()); }
  // The first selected row, or -1.
  int GetFirstSelected() const;

  // Orders the rows by `compare` (negative: first before second) applied to
  // their item data; rows comparing equal keep their order. Selection and
  // check marks move with their rows.
  void SortItems(const std::function<int(std::uintptr_t, std::uintptr_t)>& compare);

  std::string UserSelect(const std::vector<int>& rows) override;
  std::string UserToggle(int row) override;
  std::string UserDoubleClick(int row) override;
  std::optional<int> FindRowByText(std::u16string_view text) const override;
  std::string UserFilter(std::u16string_view text) override;
  void Describe(ControlView& view) const override;

 private:
  struct Column {
    std::u16string heading;
    int width = 0;
  };
  struct Row {
    std::vector<std::u16string> cells;
    int image = -1;
    std::uintptr_t data = 0;
    bool selected = false;
    bool checked = false;
  };

  bool IsRow(int row) const { return row >= 0 && row < GetItemCount(); }
  bool PassesFilter(const Row& row) const;
  // The rows shown, as indexes among all rows.
  std::vector<int> ShownRows() const;
  std::string NoRow(int row) const;

  std::vector<Column> columns_;
  std::vector<Row> rows_;
  std::uint32_t extendedStyle_ = 0;
  const ImageList* images_ = nullptr;
};

}  // namespace platform::dialogs
