#include "plugin/docs/metadata/property_changes.h"

#include <utility>

namespace tarnwick {

void PropertyChanges::Record(const CMetaData& column, std::u16string after) {
  if (PropertyChange* known = Find(column.StaticName)) {
    known->after = std::move(after);
    return;
  }
  changes_.push_back(PropertyChange{column.StaticName, column.value, std::move(after)});
}

const std::u16string& PropertyChanges::ValueOf(const CMetaData& column) const {
  const PropertyChange* change = Find(column.StaticName);
  return change != nullptr ? change->after : column.value;
}

const PropertyChange* PropertyChanges::Find(const std::u16string& column) const {
  for (const PropertyChange& change : changes_) {
    if (change.column == column) return &change;
  }
  return nullptr;
}

PropertyChange* PropertyChanges::Find(const std::u16string& column) {
  return const_cast<PropertyChange*>(std::as_const(*this).Find(column));
}

std::vector<CMetaData*> ColumnsOf(const MetadataColumns* columns) {
  std::vector<CMetaData*> found;
  if (columns == nullptr) return found;
  found.reserve(columns->size());
  for (const std::unique_ptr<CMetaData>& column : *columns) found.push_back(column.get());
  return found;
}

void ApplyChanges(const PropertyChanges& changes, const std::vector<CMetaData*>& columns) {
  for (CMetaData* column : columns) {
    if (const PropertyChange* change = changes.Find(column->StaticName)) {
      column->value = change->after;
      column->modified = 1;
    }
  }
}

std::vector<PropertyChange> MarkedChanges(const std::vector<CMetaData*>& columns) {
  std::vector<PropertyChange> marked;
  for (const CMetaData* column : columns) {
    if (column->modified) marked.push_back(PropertyChange{column->StaticName, {}, column->value});
  }
  return marked;
}

}  // namespace tarnwick
