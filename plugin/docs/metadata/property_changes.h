// Property edits as values. An editor records what the user chose in a
// PropertyChanges draft and leaves the column alone; the draft reaches the
// columns in one step (ApplyChanges) when the properties dialog ends with
// OK, and dropping it is all Cancel has to do.
#pragma once

#include <string>
#include <vector>

#include "plugin/docs/metadata/metadata.h"

namespace tarnwick {

// One edit: the column (its StaticName), its value as it was read, and the
// value in the server's form that replaces it.
struct PropertyChange {
  std::u16string column;
  std::u16string before;
  std::u16string after;
};

// The edits of one editing round, one per column, in the order the
// columns were first edited.
class PropertyChanges {
 public:
  // Records `after` as the new value of `column`. A column edited again
  // keeps the `before` of its first edit, so going back to the value read
  // is still an edit (the user confirmed it).
  void Record(const CMetaData& column, std::u16string after);
  // The value `column` has with these edits: the recorded one, else the
  // column's own.
  const std::u16string& ValueOf(const CMetaData& column) const;
  // The edit of the column named `column`; null when it has none.
  const PropertyChange* Find(const std::u16string& column) const;
  PropertyChange* Find(const std::u16string& column);

  bool empty() const { return changes_.empty(); }
  const std::vector<PropertyChange>& list() const { return changes_; }

 private:
  std::vector<PropertyChange> changes_;
};

// The columns of `columns` (none for null), which keeps them.
std::vector<CMetaData*> ColumnsOf(const MetadataColumns* columns);

// Stores each edit's value in the column it names and marks that column
// as edited: the one place an edit reaches a column. Edits naming no
// column of `columns` are dropped.
void ApplyChanges(const PropertyChanges& changes, const std::vector<CMetaData*>& columns);

// The edits the columns hold, in column order: each marked column with its
// value, what an update of the item sends. The value as read is gone once
// an edit is applied, so `before` is empty.
std::vector<PropertyChange> MarkedChanges(const std::vector<CMetaData*>& columns);

}  // namespace tarnwick
