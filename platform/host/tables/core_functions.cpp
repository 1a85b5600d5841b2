// Category 0: tables that host components publish by name.
#include <cstring>

#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/tables/table_registrars.h"

namespace platform::host {
namespace {

// Name and version must both match exactly: a table published as version 2 is not offered to a
// caller asking for version 1. The host state keeps ownership of the table returned.
ExtensionTable* FindExtensionTable(const char* name, std::int32_t version) {
  if (name == nullptr) return nullptr;
  for (const auto& table : CurrentHostState().extensionTables) {
    if (table->name == name && table->version == version) return table.get();
  }
  return nullptr;
}

// Uses the table pointer without looking it up, so it must come from FindExtensionTable and still
// be owned by the host state. With three functions, indices 0 to 2 are answered and 3 gives null.
void* GetExtensionFunction(ExtensionTable* table, std::int32_t index) {
  if (table == nullptr || index < 0 || static_cast<std::size_t>(index) >= table->functions.size()) {
    return nullptr;
  }
  return table->functions[static_cast<std::size_t>(index)];
}

}  // namespace

void RegisterCoreFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostCore::FindExtensionTable>(FindExtensionTable);
  tables.Add<operations::HostCore::GetExtensionFunction>(GetExtensionFunction);
}

}  // namespace platform::host
