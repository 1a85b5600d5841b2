// The extension tables host components publish by name
// (HostCore.FindExtensionTable) and the functions in each, by index
// (HostCore.GetExtensionFunction), from host_operations.def: one type per
// function, the same for the plug-in that fetches it and the host that
// fills the table in. Table::kTableName and Table::kTableVersion name a
// table; Table::Name carries a function's index, readable name and
// signature. These signatures take no handle: a handle is an opaque pointer
// in the plug-in and one of its own objects in the host.
#pragma once

#include <cstdint>

#include "sdk/host_handles.h"

namespace tarnwick::host {

// A result type and a parameter list are pasted into a type: parentheses
// around them would change it.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TARNWICK_HOST_EXTENSION_TABLE(table, publishedName, version) \
  namespace table {                                                  \
  inline constexpr char kTableName[] = publishedName;                \
  inline constexpr std::int32_t kTableVersion = version;             \
  }
#define TARNWICK_HOST_EXTENSION_FUNCTION(table, name, index, result, parameters) \
  namespace table {                                                              \
  struct name {                                                                  \
    static constexpr std::int32_t kIndex = index;                                \
    static constexpr const char* kName = #table "." #name;                       \
    using Signature = result parameters;                                         \
    using Function = Signature*;                                                 \
  };                                                                             \
  }
// NOLINTEND(bugprone-macro-parentheses)
#include "sdk/host_operations.def"

}  // namespace tarnwick::host
