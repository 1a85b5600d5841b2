// A minimal substitute host for the fuzzers: the host's own text (17, 18)
// and XML (126) tables, and plain pointer arrays (4). The full substitute
// host also models documents and windows, which the readers never use.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/function_tables.h"
#include "platform/host/tables/table_registrars.h"
#include "sdk/host_api.h"
#include "sdk/host_records.h"

namespace fuzz {

// Holds bare pointers and owns none of them: ArrayDestroy frees the list only, so whoever added
// the items must delete them first.
struct PointerArray {
  std::vector<void*> items;
};

inline PointerArray* ArrayCreate() { return new PointerArray; }
inline void ArrayDestroy(PointerArray* array) { delete array; }
inline std::int32_t ArrayCount(PointerArray* array) { return static_cast<std::int32_t>(array->items.size()); }
// An index outside the list gives null instead of a read past the end; with two items, both -1 and
// 2 do.
inline void* ArrayAt(PointerArray* array, std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < array->items.size() ? array->items[index] : nullptr;
}
// Returns the index of the new item, so the first add gives 0.
inline std::int32_t ArrayAdd(PointerArray* array, void* item) {
  array->items.push_back(item);
  return static_cast<std::int32_t>(array->items.size() - 1);
}

// Registration in BindSubstituteHost and lookup in GetFunction must meet the same tables, hence
// one static instance built on first use.
inline platform::host::HostFunctionTables& Tables() {
  static platform::host::HostFunctionTables tables;
  return tables;
}

inline void* GetFunction(std::uint32_t category, std::uint32_t entry, std::uint32_t /*pluginId*/) {
  return Tables().Get(category, entry);
}

// Fuzz targets may call this for every input: the initializer of `bound` runs once per process.
// The manager is static too, so the address given to BindHost stays valid between inputs.
inline void BindSubstituteHost() {
  static tarnwick::host::HostFunctionTableManager manager{sizeof(tarnwick::host::HostFunctionTableManager),
                                                          GetFunction};
  static const bool bound = [] {
    platform::host::RegisterStringFunctions(Tables());
    platform::host::RegisterXmlFunctions(Tables());
    Tables().Add(4, 0, ArrayCreate);
    Tables().Add(4, 1, ArrayDestroy);
    Tables().Add(4, 2, ArrayCount);
    Tables().Add(4, 6, ArrayAt);
    Tables().Add(4, 9, ArrayAdd);
    tarnwick::host::BindHost(&manager, 7);
    return true;
  }();
  (void)bound;
}

}  // namespace fuzz
