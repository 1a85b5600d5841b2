// CMetadataStateCtrler: the values columns had before the current editing,
// keyed by StaticName, so that Cancel of the properties dialog can put
// them back.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "plugin/docs/metadata/metadata.h"

namespace tarnwick {

class CMetadataStateCtrler {
 public:
  // Records the column's value and modified mark unless its StaticName
  // already has a record (the first record is the state before editing).
  void RecordIfAbsent(const CMetaData& column);
  // Puts the recorded value back and clears the modified mark when the
  // column is marked modified and has a record; otherwise changes nothing.
  void Restore(CMetaData& column) const;
  bool Has(const std::u16string& staticName) const { return before_.contains(staticName); }
  void Clear() { before_.clear(); }
  bool Empty() const { return before_.empty(); }

 private:
  std::map<std::u16string, std::pair<std::u16string, std::int32_t>> before_;
};

}  // namespace tarnwick
