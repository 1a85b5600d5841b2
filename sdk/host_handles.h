// The host's objects as a plug-in holds them: opaque handles, owned by the
// host, and the callbacks of host_operations.def that a plug-in hands the
// host, spelled in these handles.
#pragma once

#include <cstdint>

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

// A result type and a parameter list are pasted into a type: parentheses
// around them would change it.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TARNWICK_HOST_CALLBACK(name, result, parameters) using name = result(*) parameters;
// NOLINTEND(bugprone-macro-parentheses)
#include "sdk/host_operations.def"

}  // namespace tarnwick::host
