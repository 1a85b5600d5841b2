// The narrowing of a filterable list: the rows whose text contains the
// filter text, case ignored. The entries stay as they are; only the rows
// shown, and the row numbers a user's action gives, follow the filter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dialogs {

class RowFilter {
 public:
  // Empty shows every row.
  void Set(std::u16string_view text);
  const std::u16string& text() const { return text_; }
  bool active() const { return !text_.empty(); }

  // True when `rowText` contains the filter text (always when inactive).
  bool Shows(std::u16string_view rowText) const;

 private:
  std::u16string text_;
  std::u16string folded_;
};

// `text` with ASCII, Latin-1, Greek and Cyrillic capitals made small, so
// that a search ignores case for the scripts lists mostly hold.
std::u16string FoldedForSearch(std::u16string_view text);

// The entry a shown row stands for; nothing for a row out of range.
std::optional<int> EntryOfShownRow(const std::vector<int>& shown, int row);

}  // namespace platform::dialogs
