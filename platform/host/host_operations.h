// The host operations of sdk/host_operations.def as this host
// registers them. Each operation is a type, operations::Group::Name (for
// example operations::HostMenu::Create), carrying its numbers, its readable
// name and its signature spelled in the host's own object types; the
// tables' Add<Operation>(function) does not compile for a function of any
// other type. Handles are the host's objects here and opaque pointers in
// the module; every other type in a signature is the same on both sides.
//
// The extension tables take no handles, so both sides share one definition
// of them: tarnwick::host::Table (sdk/host_extensions.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sdk/host_extensions.h"
#include "sdk/host_records.h"

namespace platform::host {

struct Document;
struct DrawnControl;
struct ExtensionTable;
struct FilePage;
struct FrameTransaction;
struct HostBitmap;
struct HostByteString;
struct HostPointerArray;
struct HostStream;
struct HostWideString;
struct LanguageResource;
struct Menu;
struct MenuBar;
struct MenuItem;
struct PdfDocumentView;
struct ProgressBar;
struct RibbonBar;
struct RibbonCategory;
struct RibbonElement;
struct RibbonPanel;
struct ToolButton;
struct Toolbar;
namespace xml {
struct OpaqueXmlElement;
}

namespace operations {

// The module's handles as the host's objects. Windows and cursors are
// plain pointers here; a ribbon button is its element.
using ArrayHandle = HostPointerArray*;
using BitmapHandle = HostBitmap*;
using ByteStringHandle = HostByteString*;
using CursorHandle = void*;
using DocumentHandle = Document*;
using DrawnControlHandle = DrawnControl*;
using ExtensionTableHandle = ExtensionTable*;
using FilePageHandle = FilePage*;
using FrameToken = FrameTransaction*;
using LanguageHandle = LanguageResource*;
using MenuBarHandle = MenuBar*;
using MenuHandle = Menu*;
using MenuItemHandle = MenuItem*;
using PdfDocumentHandle = PdfDocumentView*;
using ProgressBarHandle = ProgressBar*;
using RibbonBarHandle = RibbonBar*;
using RibbonButtonHandle = RibbonElement*;
using RibbonElementHandle = RibbonElement*;
using RibbonPanelHandle = RibbonPanel*;
using RibbonTabHandle = RibbonCategory*;
using StreamHandle = HostStream*;
using ToolbarHandle = Toolbar*;
using ToolButtonHandle = ToolButton*;
using WideStringHandle = HostWideString*;
using WindowHandle = void*;
using XmlElement = xml::OpaqueXmlElement*;

// The records are the module's own.
using tarnwick::host::AppEventRecord;
using tarnwick::host::DocEventRecord;
using tarnwick::host::FrameCompletionRecord;
using tarnwick::host::HostStreamCallbacks;
using tarnwick::host::MessageFilterRecord;

// A result type and a parameter list are pasted into a type: parentheses
// around them would change it.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TARNWICK_HOST_CALLBACK(name, result, parameters) using name = result(*) parameters;
#define TARNWICK_HOST_OPERATION(group, name, category, entry, result, parameters) \
  namespace group {                                                               \
  struct name {                                                                   \
    static constexpr std::uint32_t kCategory = category;                          \
    static constexpr std::uint32_t kEntry = entry;                                \
    static constexpr const char* kName = #group "." #name;                        \
    using Signature = result parameters;                                          \
  };                                                                              \
  }
// NOLINTEND(bugprone-macro-parentheses)
#include "sdk/host_operations.def"

}  // namespace operations

struct ListedHostOperation {
  std::uint32_t category = 0;
  std::uint32_t entry = 0;
  const char* name = "";  // "HostLang.LoadString"
};

// Every operation of the list, in its order.
std::span<const ListedHostOperation> ListedHostOperations();

struct ListedExtensionFunction {
  const char* tableName = "";  // as published: "VXPluginsMgr Extension HFT"
  std::int32_t tableVersion = 0;
  std::int32_t index = 0;
  const char* name = "";  // "PluginManager.RegisterOpenUrlHandler"
};

// Every function of the list's extension tables, in its order.
std::span<const ListedExtensionFunction> ListedExtensionFunctions();

// The readable name of (category, entry), or empty when no operation of
// the list has these numbers.
std::string_view HostOperationName(std::uint32_t category, std::uint32_t entry);

// "HostLang.LoadString (21:6)"; "21:99" for numbers the list does not have.
std::string DescribeHostOperation(std::uint32_t category, std::uint32_t entry);

}  // namespace platform::host
