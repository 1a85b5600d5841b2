/*
 * Keeps texts with a data value each and answers lookups by entry index or, through a RowFilter,
 * by shown row. Index checks go through IsEntry, so a bad index gives false, an empty text or 0.
 * The selection belongs to the caller, who passes it in.
 */
#include "platform/dialogs/string_list.h"

#include <algorithm>

#include "platform/system/ascii_case.h"

namespace platform::dialogs {

int StringList::Add(std::u16string_view text) {
  if (!sorted_) return Insert(-1, text);
  // Stops at the first entry that sorts after the text, so a duplicate lands behind its equals.
  auto at = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
    return platform::system::CompareIgnoringAsciiCase(text, entry.text) < 0;
  });
  const int index = static_cast<int>(at - entries_.begin());
  entries_.insert(at, Entry{std::u16string(text), 0});
  return index;
}

int StringList::Insert(int index, std::u16string_view text) {
  // An index out of range appends.
  if (index < 0 || index > count()) index = count();
  entries_.insert(entries_.begin() + index, Entry{std::u16string(text), 0});
  return index;
}

bool StringList::Delete(int index) {
  if (!IsEntry(index)) return false;
  entries_.erase(entries_.begin() + index);
  return true;
}

std::u16string StringList::Text(int index) const {
  return IsEntry(index) ? entries_[static_cast<std::size_t>(index)].text : u"";
}

bool StringList::SetData(int index, std::uintptr_t data) {
  if (!IsEntry(index)) return false;
  entries_[static_cast<std::size_t>(index)].data = data;
  return true;
}

std::uintptr_t StringList::Data(int index) const {
  return IsEntry(index) ? entries_[static_cast<std::size_t>(index)].data : 0;
}

int StringList::FindExact(int start, std::u16string_view text) const {
  const int total = count();
  for (int step = 1; step <= total; ++step) {
    // Begins after `start`, wraps round and tries `start` last: with 4 entries and start 2 the
    // order is 3, 0, 1, 2. A negative start begins at 0.
    const int index = ((start < 0 ? -1 : start) + step) % total;
    if (platform::system::EqualsIgnoringAsciiCase(entries_[static_cast<std::size_t>(index)].text, text))
      return index;
  }
  return -1;
}

std::optional<int> StringList::FindCaseSensitive(std::u16string_view text) const {
  for (int i = 0; i < count(); ++i) {
    if (entries_[static_cast<std::size_t>(i)].text == text) return i;
  }
  return std::nullopt;
}

std::vector<int> StringList::Shown(const RowFilter& filter) const {
  std::vector<int> shown;
  for (int i = 0; i < count(); ++i) {
    if (filter.Shows(entries_[static_cast<std::size_t>(i)].text)) shown.push_back(i);
  }
  return shown;
}

std::optional<int> StringList::FindShownRow(const RowFilter& filter, std::u16string_view text) const {
  const std::vector<int> shown = Shown(filter);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The result is a position among the shown rows, not an entry index.
    if (entries_[static_cast<std::size_t>(shown[i])].text == text) return static_cast<int>(i);
  }
  return std::nullopt;
}

void StringList::Describe(int selected, const RowFilter& filter, std::vector<RowView>& rows) const {
  // Rows are appended to what `rows` already holds; `selected` is an entry index, whatever the
  // filter hides.
  for (int i = 0; i < count(); ++i) {
    if (!filter.Shows(entries_[static_cast<std::size_t>(i)].text)) continue;
    RowView row;
    row.cells.push_back(entries_[static_cast<std::size_t>(i)].text);
    row.selected = i == selected;
    rows.push_back(std::move(row));
  }
}

bool StringList::Delete(int index, int& selected) {
  if (!Delete(index)) return false;
  // Keeps the selection on the same entry: with 3 selected, deleting 1 makes it 2, and deleting 3
  // clears it to -1.
  if (index == selected) {
    selected = -1;
  } else if (index < selected) {
    --selected;
  }
  return true;
}

}  // namespace platform::dialogs
