// The host as the plug-in sees it: one function object per host operation
// of host_operations.def, named by group and operation and carrying its
// (category, entry) numbers. Every call asks the host's function table
// manager afresh, so the plug-in runs against any host that offers these
// operations; a missing operation does nothing and answers 0, null or false.
//
// Conventions of the host interface: handles are opaque pointers owned by
// the host; texts going in are NUL-terminated (UTF-16 for labels, paths and
// values, 8-bit for names); texts coming out are written into a host text
// object (WideStringHandle or ByteStringHandle, see host_text.h); nothing
// throws across this boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "sdk/host_extensions.h"
#include "sdk/host_handles.h"
#include "sdk/host_records.h"

namespace tarnwick::host {

// ---------------------------------------------------------------------------
// Binding to the host.

// Keeps the table manager and plug-in id given at the handshake for the life
// of the process. Passing null unbinds (every operation then answers 0).
void BindHost(HostFunctionTableManager* manager, std::uint32_t pluginId);
bool IsHostBound();
std::uint32_t PluginId();

// HostFunctionTableManager.GetFunction (category, entry, pluginId).
void* FetchHostFunction(std::uint32_t category, std::uint32_t entry);

template <typename Signature>
class HostOperation;

template <typename Result, typename... Args>
class HostOperation<Result(Args...)> {
 public:
  using Function = Result (*)(Args...);
  constexpr HostOperation(std::uint32_t category, std::uint32_t entry) : category_(category), entry_(entry) {}

  Result operator()(Args... args) const {
    auto function = reinterpret_cast<Function>(FetchHostFunction(category_, entry_));
    if (function == nullptr) {
      if constexpr (std::is_void_v<Result>) {
        return;
      } else {
        return Result{};
      }
    }
    return function(args...);
  }

  bool Available() const { return FetchHostFunction(category_, entry_) != nullptr; }
  constexpr std::uint32_t category() const { return category_; }
  constexpr std::uint32_t entry() const { return entry_; }

 private:
  std::uint32_t category_;
  std::uint32_t entry_;
};

// ---------------------------------------------------------------------------
// The operations, one function object each, from the list. The handles and
// the callbacks are host_handles.h's, the extension tables
// host_extensions.h's.

// A result type and a parameter list are pasted into a type: parentheses
// around them would change it.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TARNWICK_HOST_OPERATION(group, name, category, entry, result, parameters) \
  namespace group {                                                               \
  inline constexpr HostOperation<result parameters> name{category, entry};        \
  }
// NOLINTEND(bugprone-macro-parentheses)
#include "sdk/host_operations.def"

// Function `Listed` (for example PluginManager::RegisterOpenUrlHandler) of
// an extension table; null when the table lacks it.
template <typename Listed>
typename Listed::Function FetchExtensionFunction(ExtensionTableHandle table) {
  return reinterpret_cast<typename Listed::Function>(HostCore::GetExtensionFunction(table, Listed::kIndex));
}

namespace HostCursor {
inline constexpr std::int32_t kNormalCursor = 0;
inline constexpr std::int32_t kBusyCursor = 9;
}  // namespace HostCursor

}  // namespace tarnwick::host
