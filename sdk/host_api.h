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

#include "sdk/host_records.h"

namespace tarnwick::host {

// Opaque host handles.
struct HostWindowObject;
using WindowHandle = HostWindowObject*;
struct HostDocumentObject;
using DocumentHandle = HostDocumentObject*;
struct HostPdfDocumentObject;
using PdfDocumentHandle = HostPdfDocumentObject*;
struct HostMenuBarObject;
using MenuBarHandle = HostMenuBarObject*;
struct HostMenuObject;
using MenuHandle = HostMenuObject*;
struct HostMenuItemObject;
using MenuItemHandle = HostMenuItemObject*;
struct HostToolbarObject;
using ToolbarHandle = HostToolbarObject*;
struct HostToolButtonObject;
using ToolButtonHandle = HostToolButtonObject*;
struct HostRibbonBarObject;
using RibbonBarHandle = HostRibbonBarObject*;
struct HostRibbonTabObject;
using RibbonTabHandle = HostRibbonTabObject*;
struct HostRibbonPanelObject;
using RibbonPanelHandle = HostRibbonPanelObject*;
struct HostRibbonElementObject;
using RibbonElementHandle = HostRibbonElementObject*;
struct HostRibbonButtonObject;
using RibbonButtonHandle = HostRibbonButtonObject*;
struct HostFilePageObject;
using FilePageHandle = HostFilePageObject*;
struct HostControlObject;
using DrawnControlHandle = HostControlObject*;
struct HostBitmapObject;
using BitmapHandle = HostBitmapObject*;
struct HostStreamObject;
using StreamHandle = HostStreamObject*;
struct HostArrayObject;
using ArrayHandle = HostArrayObject*;
struct HostProgressObject;
using ProgressBarHandle = HostProgressObject*;
struct HostXmlObject;
using XmlElement = HostXmlObject*;
struct HostLanguageObject;
using LanguageHandle = HostLanguageObject*;
struct HostCursorObject;
using CursorHandle = HostCursorObject*;
struct HostExtensionObject;
using ExtensionTableHandle = HostExtensionObject*;
struct HostFrameObject;
using FrameToken = HostFrameObject*;
struct HostByteStringObject;
using ByteStringHandle = HostByteStringObject*;
struct HostWideStringObject;
using WideStringHandle = HostWideStringObject*;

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
// The callbacks and the operations, one function object each, from the list.

// A result type and a parameter list are pasted into a type: parentheses
// around them would change it.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TARNWICK_HOST_CALLBACK(name, result, parameters) using name = result(*) parameters;
#define TARNWICK_HOST_OPERATION(group, name, category, entry, result, parameters) \
  namespace group {                                                               \
  inline constexpr HostOperation<result parameters> name{category, entry};        \
  }
#define TARNWICK_HOST_EXTENSION_TABLE(table, publishedName, version) \
  namespace table {                                                  \
  inline constexpr char kTableName[] = publishedName;                \
  inline constexpr std::int32_t kTableVersion = version;             \
  }
#define TARNWICK_HOST_EXTENSION_FUNCTION(table, name, index, result, parameters) \
  namespace table {                                                              \
  struct name {                                                                  \
    static constexpr std::int32_t kIndex = index;                                \
    using Function = result(*) parameters;                                       \
  };                                                                             \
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
