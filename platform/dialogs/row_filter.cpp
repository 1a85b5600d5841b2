/*
 * Matches rows against a filter by folding both to small letters and searching for one in the
 * other. Set folds the filter once; Shows folds each row as it is asked.
 */
#include "platform/dialogs/row_filter.h"

namespace platform::dialogs {
namespace {

// Leaves out 0x00D7, the multiplication sign, and the unassigned 0x03A2. "A" (0x41) becomes 0x61;
// 0x0401 becomes 0x0451.
char16_t FoldOne(char16_t c) {
  const bool ascii = c >= u'A' && c <= u'Z';
  const bool latin1 = c >= 0x00C0 && c <= 0x00DE && c != 0x00D7;
  const bool greek = c >= 0x0391 && c <= 0x03AB && c != 0x03A2;
  const bool cyrillic = c >= 0x0410 && c <= 0x042F;
  if (ascii || latin1 || greek || cyrillic) return static_cast<char16_t>(c + 0x20);
  if (c >= 0x0400 && c <= 0x040F) return static_cast<char16_t>(c + 0x50);
  return c;
}

}  // namespace

std::u16string FoldedForSearch(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded) c = FoldOne(c);
  return folded;
}

void RowFilter::Set(std::u16string_view text) {
  text_ = std::u16string(text);
  folded_ = FoldedForSearch(text);
}

bool RowFilter::Shows(std::u16string_view rowText) const {
  if (folded_.empty()) return true;
  // Folding keeps the length, so a shorter row cannot match.
  if (rowText.size() < folded_.size()) return false;
  return FoldedForSearch(rowText).find(folded_) != std::u16string::npos;
}

std::optional<int> EntryOfShownRow(const std::vector<int>& shown, int row) {
  if (row < 0 || row >= static_cast<int>(shown.size())) return std::nullopt;
  return shown[static_cast<std::size_t>(row)];
}

}  // namespace platform::dialogs
