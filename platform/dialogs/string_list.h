// The entries of a combo box or list box: texts with item data, kept in
// insertion order or sorted (case-insensitively) as they are added.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/dialog_view.h"
#include "platform/dialogs/row_filter.h"

namespace platform::dialogs {

class StringList {
 public:
  explicit StringList(bool sorted) : sorted_(sorted) {}

  // Adds `text` at the end, or at its sorted place; returns its index.
  int Add(std::u16string_view text);
  // Inserts at `index` (-1 or past the end: at the end), never sorting.
  int Insert(int index, std::u16string_view text);
  bool Delete(int index);
  // Deletes entry `index` and keeps `selected` on the same entry (-1 when
  // that entry was the one deleted).
  bool Delete(int index, int& selected);
  void Clear() { entries_.clear(); }

  int count() const { return static_cast<int>(entries_.size()); }
  bool IsEntry(int index) const { return index >= 0 && index < count(); }
  std::u16string Text(int index) const;
  bool SetData(int index, std::uintptr_t data);
  std::uintptr_t Data(int index) const;

  // The first entry from `start` on (wrapping) whose text equals `text`
  // without regard to ASCII case; -1 when none.
  int FindExact(int start, std::u16string_view text) const;
  // The first entry whose text is exactly `text`.
  std::optional<int> FindCaseSensitive(std::u16string_view text) const;

  // The entries `filter` lets through, in order.
  std::vector<int> Shown(const RowFilter& filter) const;
  // The first shown row (counted among the shown) whose text is exactly `text`.
  std::optional<int> FindShownRow(const RowFilter& filter, std::u16string_view text) const;

  // One row per entry `filter` lets through; `selected` is marked.
  void Describe(int selected, const RowFilter& filter, std::vector<RowView>& rows) const;

 private:
  struct Entry {
    std::u16string text;
    std::uintptr_t data = 0;
  };
  bool sorted_;
  std::vector<Entry> entries_;
};

}  // namespace platform::dialogs
