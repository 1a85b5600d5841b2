/*
 * Keeps a column's first recorded value under its StaticName and puts it back on request.
 * RecordIfAbsent has to run before the edit, and Restore leaves the record in place.
 */
#include "plugin/docs/metadata/metadata_state.h"

namespace tarnwick {

void CMetadataStateCtrler::RecordIfAbsent(const CMetaData& column) {
  before_.try_emplace(column.StaticName, column.value, column.modified);
}

void CMetadataStateCtrler::Restore(CMetaData& column) const {
  if (!column.modified) return;
  const auto found = before_.find(column.StaticName);
  if (found == before_.end()) return;
  column.value = found->second.first;
  column.modified = 0;
}

}  // namespace tarnwick
