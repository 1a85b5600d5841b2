// libFuzzer target for the PROPFIND answer reader: any bytes a server sends
// must be read without harm, and what is accepted must be a sound listing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/host/function_tables.h"
#include "platform/host/plugin_host.h"
#include "plugin/net/folder_reader.h"
#include "sdk/host_api.h"

namespace {

void BindSubstituteHost() {
  static platform::host::HostFunctionTables tables;
  platform::host::RegisterAllHostFunctions(tables);
  platform::host::UseHostFunctionTables(&tables);
  tarnwick::host::BindHost(reinterpret_cast<tarnwick::host::HostFunctionTableManager*>(
                               platform::host::HostFunctionTableManagerRecord()),
                           7);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  BindSubstituteHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<tarnwick::FolderEntries> entries = tarnwick::ReadFolderEntries(
      tarnwick::ParseAnswer(std::string_view(reinterpret_cast<const char*>(data), size)));
  if (!entries) return 0;
  tarnwick::FolderTable table;
  table.Merge(std::move(*entries));
  for (const auto& [name, entry] : table) {
    if (name.empty()) std::abort();
    if (entry.isFolder && entry.isPdf) std::abort();
  }
  return 0;
}
