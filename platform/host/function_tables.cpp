#include "platform/host/function_tables.h"

namespace platform::host {

void HostFunctionTables::Set(std::uint32_t category, std::uint32_t entry, void* function) {
  if (category >= kCategoryCount) return;
  std::vector<void*>& table = categories_[category];
  if (entry >= table.size()) {
    if (function == nullptr) return;
    table.resize(entry + 1, nullptr);
  }
  table[entry] = function;
}

HostFunctionTables& ProcessHostFunctionTables() {
  static HostFunctionTables tables;
  return tables;
}

}  // namespace platform::host
