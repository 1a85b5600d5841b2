// The listing of one folder: entries keyed by display name, ordered by
// UTF-16 code units (case-sensitive, ascending), each name once.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick {

struct FolderEntry {
  std::u16string href;  // as the server sent it
  bool isFolder = false;
  bool isPdf = false;
  std::u16string modified;  // getlastmodified as sent (an HTTP date); empty when none
  std::u16string size;      // getcontentlength as sent; empty for folders and when none
};

// One sorted array: a listing is built whole from an answer and then
// walked or searched, so it needs no node per entry.
class FolderTable {
 public:
  using value_type = std::pair<std::u16string, FolderEntry>;
  using const_iterator = std::vector<value_type>::const_iterator;

  FolderTable() = default;
  // Of entries with the same name the later one wins.
  FolderTable(std::initializer_list<value_type> entries);

  // Adds `entries`, given in any order. An entry replaces one of the same
  // name already in the table or given before it.
  void Merge(std::vector<value_type> entries);
  void clear() { entries_.clear(); }

  // The entry named `name`, or null.
  const FolderEntry* Find(std::u16string_view name) const;

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<value_type> entries_;
};

}  // namespace tarnwick
