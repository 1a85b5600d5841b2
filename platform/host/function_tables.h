// The host's numbered function tables: (category, entry) -> function.
//
// Each category's functions are registered by one file under tables/
// (app_functions.cpp for 20, language_functions.cpp for 21, ...), all of
// them called from RegisterAllHostFunctions(). A missing entry is null.
// Tests may swap a slot for a recording function with Set().
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform::host {

class HostFunctionTables {
 public:
  static constexpr std::uint32_t kCategoryCount = 256;

  // Stores `function` (a plain function pointer cast to void*) under
  // (category, entry), replacing what was there. Null clears the slot.
  // Categories at or above kCategoryCount are ignored.
  void Set(std::uint32_t category, std::uint32_t entry, void* function);

  // The function under (category, entry), or null. Called for every host
  // call the plug-in makes, so it is two index operations.
  void* Get(std::uint32_t category, std::uint32_t entry) const {
    if (category >= kCategoryCount) return nullptr;
    const std::vector<void*>& table = categories_[category];
    return entry < table.size() ? table[entry] : nullptr;
  }

  template <typename Function>
  void Add(std::uint32_t category, std::uint32_t entry, Function* function) {
    Set(category, entry, reinterpret_cast<void*>(function));
  }

 private:
  std::array<std::vector<void*>, kCategoryCount> categories_;
};

// Fills `tables` with every host operation this host offers.
void RegisterAllHostFunctions(HostFunctionTables& tables);

// The tables of the host process. They live until process exit, after the
// modules' own process-wide objects, which may still call the host while
// they are destroyed.
HostFunctionTables& ProcessHostFunctionTables();

}  // namespace platform::host
