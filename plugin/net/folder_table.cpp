#include "plugin/net/folder_table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace tarnwick {
namespace {

// <0, 0 or >0 as `a` orders before, with or after `b` by code units, four
// units per step: listing names share long prefixes ("Report 1",
// "Report 2", ...), and the generic character traits compare one unit per
// call.
int CompareCodeUnits(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  const char16_t* x = a.data();
  const char16_t* y = b.data();
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    std::uint64_t wx, wy;
    std::memcpy(&wx, x + i, sizeof wx);
    std::memcpy(&wy, y + i, sizeof wy);
    if (wx != wy) break;
  }
  for (; i < n; ++i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

FolderTable::FolderTable(std::initializer_list<value_type> entries) {
  Merge(std::vector<value_type>(entries));
}

void FolderTable::Merge(std::vector<value_type> entries) {
  if (!entries_.empty()) {
    entries.insert(entries.begin(), std::make_move_iterator(entries_.begin()),
                   std::make_move_iterator(entries_.end()));
  }
  // Sorting pointers moves 8 bytes per step instead of a name and an
  // entry. A stable merge sort keeps equal names in array order, so the
  // last of a run is the one given last, and it compares names about a
  // third less often than a quicksort does.
  std::vector<value_type*> order;
  order.reserve(entries.size());
  for (value_type& entry : entries) order.push_back(&entry);
  std::stable_sort(order.begin(), order.end(), [](const value_type* a, const value_type* b) {
    return CompareCodeUnits(a->first, b->first) < 0;
  });
  entries_.clear();
  entries_.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + 1 < order.size() && order[i]->first == order[i + 1]->first) continue;
    entries_.push_back(std::move(*order[i]));
  }
}

const FolderEntry* FolderTable::Find(std::u16string_view name) const {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), name,
                                   [](const value_type& entry, std::u16string_view wanted) {
                                     return CompareCodeUnits(entry.first, wanted) < 0;
                                   });
  return at != entries_.end() && at->first == name ? &at->second : nullptr;
}

}  // namespace tarnwick
