// The host as the plug-in sees it: one function object per host operation,
// named by category and operation and carrying its (category, entry)
// numbers. Every call asks the host's function table manager afresh, so the
// plug-in runs against any host that offers these operations; a missing
// operation does nothing and answers 0, null or false.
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

#include "plugin/shell/host_records.h"

namespace tarnwick::host {

// Opaque host handles.
struct HostWindowObject;
using WindowHandle = HostWindowObject*;
// These structs are declared but not defined here, so a handle can be passed and compared but not
// looked into. One struct per kind gives each handle its own pointer type: passing a MenuHandle
// where a ToolbarHandle is expected fails to compile, which plain void pointers would let through.
struct HostDocumentObject;
using DocumentHandle = HostDocumentObject*;
// Separate from DocumentHandle: HostDoc.GetPdfDocument leads from the open document to this one,
// and HostPdfDoc accepts only this type.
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
// The setters in HostRibbonElement take this type, not RibbonElementHandle.
// HostRibbonButton.FromElement makes the step from one to the other.
struct HostRibbonButtonObject;
using RibbonButtonHandle = HostRibbonButtonObject*;
struct HostFilePageObject;
using FilePageHandle = HostFilePageObject*;
// Shared by buttons, list boxes and labels, so the compiler cannot tell them apart. The caller has
// to remember which kind it created and use the operations of the matching namespace.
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

// Callbacks the plug-in hands to the host.
using ReleaseClientDataFn = void (*)(void* data);
using ExecuteHandlerFn = void (*)(void* clientData);
using EnableHandlerFn = int (*)(void* clientData);
using ToolButtonClickFn = void (*)(void* clientData, std::intptr_t x, std::intptr_t a, std::intptr_t b,
                                   std::intptr_t y);
using CommandLineHandlerFn = void (*)(void* clientData);
using OpenUrlHandlerFn = int (*)(const char16_t* address);
using PlaceHandlerFn = void (*)(void* clientData);
using CreatePageWindowFn = WindowHandle (*)(WindowHandle parent, void* page);
using DestroyPageWindowFn = void (*)(WindowHandle unused, void* page);

// The 20-byte record given by value to HostStream.Create.
struct HostStreamCallbacks {
  // The 20 bytes hold only with 32-bit pointers: four pointers of 4 bytes make 16, and this field
  // takes the other 4. With 64-bit pointers the four alone would need 32.
  Slot size;  // 20
  // Comes back as the first argument of the three callbacks, which are plain function pointers and
  // have no other way to reach their object. The record is copied by value but this pointer is not
  // followed, so its target must stay valid while the stream can still call back.
  void* clientData;
  // The offset comes with each request, so the callback needs no read position of its own.
  int (*Read)(void* clientData, void* destination, std::size_t offset, std::size_t count);
  std::size_t (*Length)(void* clientData);
  void (*Release)(void* clientData);
};

// ---------------------------------------------------------------------------
// Binding to the host.

// Keeps the table manager and plug-in id given at the handshake for the life
// of the process. Passing null unbinds (every operation then answers 0).
void BindHost(HostFunctionTableManager* manager, std::uint32_t pluginId);
// Tells an unbound plug-in apart from a host that answers 0, which the result of an operation
// cannot do.
bool IsHostBound();
std::uint32_t PluginId();

// HostFunctionTableManager.GetFunction (category, entry, pluginId).
void* FetchHostFunction(std::uint32_t category, std::uint32_t entry);

// Left undefined on purpose of the specialisation below: a template argument that is not a
// function signature stops the build.
template <typename Signature>
class HostOperation;

// Splits a signature into result and arguments, so HostOperation<int(DocumentHandle document)>
// gets Result = int and one DocumentHandle argument. Parameter names inside a signature serve only
// the reader. The object holds two numbers and no function pointer, so it stays valid when the
// host is bound, unbound or bound again.
template <typename Result, typename... Args>
class HostOperation<Result(Args...)> {
 public:
  using Function = Result (*)(Args...);
  // Being constexpr, it lets the operations below be built at compile time, so they exist before
  // any dynamic initialiser runs. Calling them still answers 0 until BindHost has been given a
  // manager.
  constexpr HostOperation(std::uint32_t category, std::uint32_t entry) : category_(category), entry_(entry) {}

  // Arguments are converted to the declared types before the host function is called, so a literal
  // 0 for an std::intptr_t parameter arrives at the full width. The pointer behind the call
  // carries no type, which makes this declaration the only place where widths are settled.
  Result operator()(Args... args) const {
    // The host returns an untyped pointer and the cast believes the signature. A wrong category,
    // entry or parameter type compiles without complaint and fails only in the call, so change the
    // numbers and the signature together.
    auto function = reinterpret_cast<Function>(FetchHostFunction(category_, entry_));
    if (function == nullptr) {
      // The test is made at compile time so that Result{} is not instantiated for void operations.
      if constexpr (std::is_void_v<Result>) {
        return;
      } else {
        // Gives 0 for numbers and null for handles and pointers. Output arguments are not touched
        // on this path: after a missing GetAttributeInt, *out still holds what the caller put
        // there, so initialise it beforehand.
        return Result{};
      }
    }
    // Serves void operations too, since a void function may return the result of a void call.
    return function(args...);
  }

  // The way to tell a missing operation from one that ran and answered 0. It makes a lookup of its
  // own and the call makes another, so the answer describes the host at this moment and is not
  // remembered.
  bool Available() const { return FetchHostFunction(category_, entry_) != nullptr; }
  constexpr std::uint32_t category() const { return category_; }
  constexpr std::uint32_t entry() const { return entry_; }

 private:
  // Together with the entry this is the whole identity of an operation; HostDoc::Save, for
  // instance, is category 26, entry 6.
  std::uint32_t category_;
  std::uint32_t entry_;
};

// ---------------------------------------------------------------------------
// 0: extension tables
namespace HostCore {
// The table found here is the first argument of GetExtensionFunction. Check it for null first, as
// a host without this operation answers null as well.
inline constexpr HostOperation<ExtensionTableHandle(const char* name, std::int32_t version)>
    FindExtensionTable{0, 2};
// Returns an untyped pointer, so the caller must cast it to the exact signature, with the same
// risk as the cast in HostOperation.
inline constexpr HostOperation<void*(ExtensionTableHandle table, std::int32_t index)> GetExtensionFunction{0,
                                                                                                           4};
}  // namespace HostCore

// 2: bitmaps
namespace HostBitmap {
// The file-page code calls this directly after handing an image to AddPlace or AddSiteEntry; it
// does not keep the bitmap for the life of the entry.
inline constexpr HostOperation<void(BitmapHandle bitmap)> Release{2, 2};
// Takes a stream from HostStream.Create, so image bytes held by the plug-in reach the host through
// the Read and Length callbacks.
inline constexpr HostOperation<BitmapHandle(StreamHandle stream)> FromStream{2, 42};
}  // namespace HostBitmap

// 4: pointer arrays
namespace HostArray {
inline constexpr HostOperation<ArrayHandle()> Create{4, 0};
inline constexpr HostOperation<void(ArrayHandle array)> Destroy{4, 1};
// Answers 0 when the operation is missing, so a counting loop over the array simply does not run.
inline constexpr HostOperation<std::int32_t(ArrayHandle array)> GetCount{4, 2};
// Items are untyped pointers; the array does not record what was added, and the caller must cast
// to the type it knows is inside.
inline constexpr HostOperation<void*(ArrayHandle array, std::int32_t index)> GetAt{4, 6};
inline constexpr HostOperation<std::int32_t(ArrayHandle array, void* item)> Add{4, 9};
}  // namespace HostArray

// 14: streams over plug-in callbacks
namespace HostStream {
// The record travels by value, as part of the argument list, so its size and member order belong
// to the call's binary layout and must not change.
inline constexpr HostOperation<StreamHandle(HostStreamCallbacks callbacks)> Create{14, 0};
inline constexpr HostOperation<void(StreamHandle stream)> Release{14, 1};
}  // namespace HostStream

// 17, 18: text containers
namespace HostByteString {
inline constexpr HostOperation<ByteStringHandle()> Create{17, 0};
inline constexpr HostOperation<void(ByteStringHandle text)> Destroy{17, 1};
// The characters belong to the host text object, so copy them before Destroy. The pointer is null
// when the operation is missing, and a std::string must not be built from a null pointer as a C
// string.
inline constexpr HostOperation<const char*(ByteStringHandle text)> GetData{17, 2};
inline constexpr HostOperation<std::size_t(ByteStringHandle text)> GetLength{17, 3};
// Takes the length explicitly, so the data need not end in a NUL.
inline constexpr HostOperation<void(ByteStringHandle text, const char* data, std::size_t length)> Assign{17,
                                                                                                         4};
inline constexpr HostOperation<int(ByteStringHandle text, const char* literal)> Equals{17, 13};
// UTF-8 bytes -> UTF-16 text.
inline constexpr HostOperation<void(ByteStringHandle bytes, WideStringHandle out)> ToWide{17, 46};
}  // namespace HostByteString
namespace HostWideString {
inline constexpr HostOperation<WideStringHandle()> Create{18, 0};
inline constexpr HostOperation<void(WideStringHandle text)> Destroy{18, 1};
// The same rules as for the byte text hold: copy before Destroy, and check for null before
// treating the result as a string.
inline constexpr HostOperation<const char16_t*(WideStringHandle text)> GetData{18, 2};
inline constexpr HostOperation<std::size_t(WideStringHandle text)> GetLength{18, 3};
inline constexpr HostOperation<void(WideStringHandle text, const char16_t* data, std::size_t length)> Assign{
    18, 4};
}  // namespace HostWideString

// 20: application, event registration
namespace HostApp {
inline constexpr HostOperation<void(ByteStringHandle out)> GetTitle{20, 0};
inline constexpr HostOperation<void(WideStringHandle out)> GetCaption{20, 2};
inline constexpr HostOperation<ToolbarHandle(const char* name)> FindToolbar{20, 7};
inline constexpr HostOperation<MenuBarHandle()> GetMenuBar{20, 8};
inline constexpr HostOperation<int(AppEventRecord* record)> RegisterAppEventHandlers{20, 21};
// Can answer null, at the least from a host without the operation, so check the handle before
// passing it on.
inline constexpr HostOperation<DocumentHandle()> GetActiveDocument{20, 24};
inline constexpr HostOperation<void(DocumentHandle document)> ActivateDocument{20, 25};
inline constexpr HostOperation<int(DocEventRecord* record)> RegisterDocEventHandlers{20, 26};
inline constexpr HostOperation<WindowHandle()> GetMainWindow{20, 36};
// Parameters named after a number, here and below, stand for the constant to pass; the file-page
// code does so with the final 0 of AddPlace.
inline constexpr HostOperation<WindowHandle(const char16_t* title, std::int32_t one, void* completion)>
    CreateDocumentFrame{20, 57};
// A host that lacks this operation answers 0, the same as one that does not use the ribbon.
inline constexpr HostOperation<int()> UsesRibbon{20, 61};
inline constexpr HostOperation<int(const char16_t* name)> HasCommandLineSwitch{20, 65};
inline constexpr HostOperation<int(const char16_t* name, std::int32_t index, WideStringHandle out)>
    GetCommandLineValue{20, 67};
inline constexpr HostOperation<int(MessageFilterRecord* record)> RegisterMessageFilter{20, 69};
// The painter returns early on null here, so without a ribbon bar it adds no places and no site
// entries.
inline constexpr HostOperation<RibbonBarHandle()> GetRibbonBar{20, 81};
}  // namespace HostApp

// 20: persistent settings (sections separated by backslashes)
namespace HostSettings {
// Section and value names are 8-bit and only the value itself is UTF-16. This is why
// SettingsEnteredAddresses turns its time text into UTF-8 before using it as a name.
inline constexpr HostOperation<int(const char* section, const char* name, const char16_t* text)> WriteValue{
    20, 47};
inline constexpr HostOperation<int(const char* section, const char* name, WideStringHandle out)> ReadValue{
    20, 50};
// Values are listed by index but read and deleted by name. Collect the names first when deleting,
// because an index need not mean the same value after one has gone.
inline constexpr HostOperation<std::int32_t(const char* section)> CountValues{20, 51};
inline constexpr HostOperation<int(const char* section, std::int32_t index, ByteStringHandle out)>
    GetValueName{20, 52};
// Returns nothing, so a caller cannot learn from it whether a value was there.
inline constexpr HostOperation<void(const char* section, const char* name)> DeleteValue{20, 54};
inline constexpr HostOperation<std::int32_t(const char* section)> CountSections{20, 79};
inline constexpr HostOperation<int(const char* section, std::int32_t index, ByteStringHandle out)>
    GetSectionName{20, 80};
// The group name given here is the key that AddRecentItem and ClearRecentGroup take, so the same
// text has to be used in all three.
inline constexpr HostOperation<int(const char* group, const char16_t* extension, BitmapHandle image,
                                   const char16_t* title, std::int32_t ten)>
    RegisterRecentGroup{20, 87};
// The open handler receives only an address and no client data, so it has to find everything else
// it needs from that address or from process-wide state.
inline constexpr HostOperation<void(const char* group, const char16_t* address, const char16_t* display,
                                    const char16_t* argument, OpenUrlHandlerFn open, std::int32_t zero)>
    AddRecentItem{20, 89};
inline constexpr HostOperation<void(const char* group)> ClearRecentGroup{20, 90};
// 0 may also mean that the host lacks the operation; ask Available before taking it as a real
// limit.
inline constexpr HostOperation<std::int32_t()> GetRecentLimit{20, 101};
}  // namespace HostSettings

// 21: UI language resources
namespace HostLang {
// Takes the module as a plain const void*, which keeps platform headers out of this one. The
// handle goes to SelectLanguage and LoadString and is given back with Close.
inline constexpr HostOperation<LanguageHandle(const void* moduleInstance)> Open{21, 0};
inline constexpr HostOperation<void(LanguageHandle language)> Close{21, 1};
inline constexpr HostOperation<int(LanguageHandle language, std::uint32_t languageId)> SelectLanguage{21, 2};
// Returns the same type SelectLanguage takes, so the host's current language can be passed
// straight on.
inline constexpr HostOperation<std::uint32_t()> GetCurrentLanguage{21, 3};
// Needs no LanguageHandle, only the dialog's window and its template id. The id is 16 bits wide,
// like the integer resource ids of Windows.
inline constexpr HostOperation<int(WindowHandle dialog, std::uint16_t templateId)> TranslateDialog{21, 5};
// (language, string id, buffer or null, buffer size in units) -> length in units.
inline constexpr HostOperation<std::int32_t(LanguageHandle language, std::uint32_t id, char16_t* buffer,
                                            std::int32_t size)>
    LoadString{21, 6};
}  // namespace HostLang

// 22: progress windows
namespace HostProgress {
inline constexpr HostOperation<void(ProgressBarHandle bar, const char16_t* text)> SetText{22, 1};
// Sets the scale for SetPosition: with a range of 0 to 200, position 50 stands at a quarter.
inline constexpr HostOperation<void(ProgressBarHandle bar, std::int32_t low, std::int32_t high)> SetRange{22,
                                                                                                          2};
inline constexpr HostOperation<std::int32_t(ProgressBarHandle bar, std::int32_t value)> SetPosition{22, 3};
inline constexpr HostOperation<void(ProgressBarHandle bar)> Close{22, 7};
// Null when the operation is missing, so check the bar before using it with the other operations
// here.
inline constexpr HostOperation<ProgressBarHandle(WindowHandle owner, std::int32_t flags)> Create{22, 8};
}  // namespace HostProgress

// 23, 24: toolbars
namespace HostToolButton {
// Makes a button that belongs to no toolbar yet; InsertButton in HostToolbar takes the handle and
// the place for it.
inline constexpr HostOperation<ToolButtonHandle(const char* name, std::int32_t zero)> Create{23, 0};
inline constexpr HostOperation<void(ToolButtonHandle button)> Remove{23, 1};
inline constexpr HostOperation<void(ToolButtonHandle button, ByteStringHandle out)> GetName{23, 2};
inline constexpr HostOperation<void(ToolButtonHandle button, const char16_t* text)> SetLabel{23, 4};
inline constexpr HostOperation<void(ToolButtonHandle button, const char16_t* text)> SetTooltip{23, 5};
inline constexpr HostOperation<void(ToolButtonHandle button, BitmapHandle image, std::int32_t zero)> SetImage{
    23, 6};
inline constexpr HostOperation<void(ToolButtonHandle button, EnableHandlerFn handler)> SetEnableHandler{23,
                                                                                                        10};
// The handler gets the client data first and then four integers, unlike the menu and ribbon
// execute handlers, which get the client data alone. A handler of one kind therefore cannot be
// registered as the other.
inline constexpr HostOperation<void(ToolButtonHandle button, ToolButtonClickFn handler)> SetClickHandler{23,
                                                                                                         12};
// There is no release callback here, so whoever allocated the data must free it, and not before
// the button's handlers have stopped using it.
inline constexpr HostOperation<void(ToolButtonHandle button, void* data)> SetClientData{23, 13};
}  // namespace HostToolButton
namespace HostToolbar {
inline constexpr HostOperation<std::int32_t(ToolbarHandle toolbar)> CountButtons{24, 4};
inline constexpr HostOperation<ToolButtonHandle(ToolbarHandle toolbar, std::int32_t index)> GetButton{24, 5};
inline constexpr HostOperation<ToolButtonHandle(ToolbarHandle toolbar, const char* name)> FindButton{24, 8};
inline constexpr HostOperation<void(ToolbarHandle toolbar, ToolButtonHandle button, std::int32_t index)>
    InsertButton{24, 10};
// Addresses the button by name where InsertButton uses its handle, so the name must match the one
// given to Create.
inline constexpr HostOperation<void(ToolbarHandle toolbar, const char* name, std::int32_t show)> ShowButton{
    24, 20};
}  // namespace HostToolbar

// 26: open documents
namespace HostDoc {
// The result is not the whole story for a check-in: kNotSaved is defined by the saved event not
// being reached.
inline constexpr HostOperation<int(DocumentHandle document)> Save{26, 6};
// A missing operation answers 0, which reads as an unmodified document.
inline constexpr HostOperation<int(DocumentHandle document)> IsModified{26, 9};
inline constexpr HostOperation<int(DocumentHandle document, WideStringHandle out)> GetFilePath{26, 27};
// Gives the handle that HostPdfDoc.SaveAs needs. HasPdfDocument asks the question without fetching
// it.
inline constexpr HostOperation<PdfDocumentHandle(DocumentHandle document)> GetPdfDocument{26, 43};
inline constexpr HostOperation<int(DocumentHandle document)> HasPdfDocument{26, 55};
inline constexpr HostOperation<DocumentHandle(const char16_t* path, const char16_t* password,
                                              std::int32_t one, std::int32_t zero)>
    OpenFile{26, 68};
// Reads the document's file again (its will-reload, close and open events
// follow); 1 on success.
inline constexpr HostOperation<int(DocumentHandle document)> Reload{26, 70};
}  // namespace HostDoc

// 27, 28, 29: menus
namespace HostMenuBar {
inline constexpr HostOperation<std::int32_t(MenuBarHandle bar)> CountMenus{27, 0};
// Menus are found by their 8-bit name, not by the UTF-16 title shown to the user, so a lookup does
// not depend on the UI language.
inline constexpr HostOperation<MenuHandle(MenuBarHandle bar, const char* name)> FindMenu{27, 2};
inline constexpr HostOperation<void(MenuBarHandle bar, MenuHandle menu, const char16_t* title,
                                    const char* name, std::int32_t position)>
    InsertMenu{27, 3};
}  // namespace HostMenuBar
namespace HostMenu {
inline constexpr HostOperation<MenuHandle()> Create{28, 0};
inline constexpr HostOperation<void(MenuHandle menu)> Destroy{28, 1};
// Goes upwards, from a submenu to the item that opens it; the other lookups here go from a menu to
// its items.
inline constexpr HostOperation<MenuItemHandle(MenuHandle submenu)> GetOwnerItem{28, 2};
inline constexpr HostOperation<MenuItemHandle(MenuHandle menu, std::int32_t index)> GetItemAt{28, 3};
inline constexpr HostOperation<MenuItemHandle(MenuHandle menu, const char* name)> FindItem{28, 4};
inline constexpr HostOperation<std::int32_t(MenuHandle menu)> GetItemCount{28, 5};
inline constexpr HostOperation<void(MenuHandle menu, MenuItemHandle item, std::int32_t position)> InsertItem{
    28, 6};
// Hands back an item handle, which can be passed to Run or GetClientData. Check it for null first.
inline constexpr HostOperation<MenuItemHandle(MenuHandle menu, std::intptr_t x, std::intptr_t y)> PopUp{28,
                                                                                                        11};
}  // namespace HostMenu
namespace HostMenuItem {
// The submenu can be given at once or attached later through SetSubmenu. The new item still has to
// be placed with HostMenu.InsertItem.
inline constexpr HostOperation<MenuItemHandle(const char* name, const char16_t* label, std::int32_t zero1,
                                              std::int32_t zero2, MenuHandle submenu)>
    Create{29, 0};
inline constexpr HostOperation<void(MenuItemHandle item)> Remove{29, 1};
inline constexpr HostOperation<int(MenuItemHandle item, MenuHandle submenu)> SetSubmenu{29, 3};
inline constexpr HostOperation<void(MenuItemHandle item, const char16_t* text)> SetLabel{29, 8};
inline constexpr HostOperation<void(MenuItemHandle item, const char16_t* text)> SetHelpText{29, 10};
inline constexpr HostOperation<void(MenuItemHandle item, ExecuteHandlerFn handler)> SetExecuteHandler{29, 13};
inline constexpr HostOperation<void(MenuItemHandle item, EnableHandlerFn handler)> SetEnableHandler{29, 14};
inline constexpr HostOperation<void(MenuItemHandle item)> Run{29, 16};
inline constexpr HostOperation<void*(MenuItemHandle item)> GetClientData{29, 19};
// As with tool buttons, no release callback goes with the data, so its owner frees it.
// GetClientData returns it untyped.
inline constexpr HostOperation<void(MenuItemHandle item, void* data)> SetClientData{29, 20};
}  // namespace HostMenuItem

// 30: cursors, message boxes
namespace HostCursor {
// These are kinds for Load, not arguments for Set, which takes the loaded handle.
inline constexpr std::int32_t kNormalCursor = 0;
inline constexpr std::int32_t kBusyCursor = 9;
inline constexpr HostOperation<CursorHandle(std::int32_t kind)> Load{30, 0};
inline constexpr HostOperation<void(CursorHandle cursor)> Set{30, 2};
// The order differs from the Win32 function of the same name: the text comes first and the owner
// window last. A missing operation answers 0, so compare the result with the button you want
// rather than ruling out the one you do not.
inline constexpr HostOperation<std::int32_t(const char16_t* text, std::uint32_t style,
                                            const char16_t* caption, std::int32_t zero, WindowHandle owner)>
    MessageBox{30, 3};
inline constexpr HostOperation<void(WindowHandle dialog)> PrepareDialog{30, 4};
}  // namespace HostCursor

// 118: PDF documents
namespace HostPdfDoc {
inline constexpr HostOperation<int(PdfDocumentHandle document, const char16_t* path)> SaveAs{118, 7};
}  // namespace HostPdfDoc

// 126: XML element trees
namespace HostXml {
// Takes a byte count, so the buffer needs no terminator. Check the root for null before walking
// it.
inline constexpr HostOperation<XmlElement(const void* bytes, std::size_t count, void* zero1, void* zero2)>
    Parse{126, 0};
inline constexpr HostOperation<XmlElement(void* zero, const char* name)> CreateChildElement{126, 2};
// Makes an element without naming a parent; AppendChild puts it into a tree.
inline constexpr HostOperation<XmlElement(const char* name)> CreateElement{126, 3};
inline constexpr HostOperation<void(XmlElement element)> Release{126, 5};
// GetAttribute returns nothing, so this is how to tell an absent attribute from an empty one.
inline constexpr HostOperation<int(XmlElement element, const char* name)> HasAttribute{126, 12};
inline constexpr HostOperation<void(XmlElement element, const char* name, WideStringHandle out)> GetAttribute{
    126, 13};
// Writes through a pointer to a 32-bit integer and reports by its result. Set the target
// beforehand, since it stays unchanged if the host lacks the operation.
inline constexpr HostOperation<int(XmlElement element, const char* name, std::int32_t* out)> GetAttributeInt{
    126, 15};
// A double, not a 32-bit float: column bounds carry more digits than a float keeps.
inline constexpr HostOperation<int(XmlElement element, const char* name, double* out)> GetAttributeFloat{126,
                                                                                                         17};
inline constexpr HostOperation<void(XmlElement element, void* zero, WideStringHandle out)> GetText{126, 21};
inline constexpr HostOperation<XmlElement(XmlElement element, const char* filter, const char* name)>
    FindChild{126, 23};
// Pass the same filter and name here as to CountChildren; otherwise the index and the count refer
// to different sets of children.
inline constexpr HostOperation<XmlElement(XmlElement element, const char* filter, const char* name,
                                          std::int32_t index)>
    GetChildAt{126, 24};
inline constexpr HostOperation<std::int32_t(XmlElement element, const char* filter, const char* name)>
    CountChildren{126, 25};
inline constexpr HostOperation<void(XmlElement element, const char* name, const char16_t* value)>
    SetAttribute{126, 29};
// The parent comes first; both arguments have the same type, so the compiler does not notice a
// swap.
inline constexpr HostOperation<void(XmlElement parent, XmlElement child)> AppendChild{126, 33};
inline constexpr HostOperation<void(XmlElement element, const char16_t* text, std::int32_t zero)> SetText{126,
                                                                                                          34};
inline constexpr HostOperation<void(XmlElement element, void* zero1, const char16_t* text,
                                    std::int32_t zero2)>
    AddText{126, 36};
// Writes bytes, not UTF-16: read them back through HostByteString, using GetLength for the size.
inline constexpr HostOperation<void(XmlElement element, ByteStringHandle out)> Serialize{126, 39};
}  // namespace HostXml

// 146: document-like frames
namespace HostFrames {
// Keep the token: Finish and Close identify the frame by it and by nothing else.
inline constexpr HostOperation<FrameToken()> Begin{146, 0};
inline constexpr HostOperation<void(FrameToken token)> Finish{146, 2};
inline constexpr HostOperation<void(FrameToken token, WindowHandle parent)> Close{146, 4};
}  // namespace HostFrames

// 151-155: ribbon
namespace HostRibbonBar {
inline constexpr HostOperation<RibbonTabHandle(RibbonBarHandle bar, const char* name, const char16_t* title)>
    AddCategory{151, 0};
inline constexpr HostOperation<RibbonTabHandle(RibbonBarHandle bar, const char* name)> FindCategory{151, 6};
// Takes names such as File_Main_FilePageOpen. The painter checks each result for null and skips a
// file page the host does not offer.
inline constexpr HostOperation<FilePageHandle(RibbonBarHandle bar, const char* pageName)> GetFilePage{151,
                                                                                                      11};
// RegisterPlaces passes page index 0 for the Open handler and 1 for the Save As handler, so one
// call covers one file page.
inline constexpr HostOperation<void(RibbonBarHandle bar, const char16_t* name, PlaceHandlerFn handler,
                                    BitmapHandle image, std::int32_t pageIndex, std::int32_t zero)>
    AddPlace{151, 13};
inline constexpr HostOperation<void(RibbonBarHandle bar)> CloseFilePage{151, 14};
}  // namespace HostRibbonBar
namespace HostRibbonCategory {
inline constexpr HostOperation<void(RibbonTabHandle tab, const char16_t* title)> SetTitle{152, 0};
// The ribbon is built from the outside in: the bar gives a category, the category a panel, and the
// panel its elements. Each step needs the handle returned by the one before.
inline constexpr HostOperation<RibbonPanelHandle(RibbonTabHandle tab, const char* name, const char16_t* title,
                                                 BitmapHandle image)>
    AddPanel{152, 8};
inline constexpr HostOperation<RibbonPanelHandle(RibbonTabHandle tab, const char* name)> FindPanel{152, 11};
}  // namespace HostRibbonCategory
namespace HostRibbonPanel {
// Returns the general element handle. Pass it through HostRibbonButton.FromElement before setting
// a label, an image or a handler.
inline constexpr HostOperation<RibbonElementHandle(RibbonPanelHandle panel, std::int32_t zero,
                                                   const char* name, const char16_t* label,
                                                   std::int32_t minusOne)>
    AddButton{153, 0};
inline constexpr HostOperation<void(RibbonPanelHandle panel, const char16_t* title)> SetTitle{153, 5};
inline constexpr HostOperation<RibbonElementHandle(RibbonPanelHandle panel, const char* name)> FindElement{
    153, 9};
inline constexpr HostOperation<std::int32_t(RibbonPanelHandle panel)> CountElements{153, 10};
}  // namespace HostRibbonPanel
namespace HostRibbonElement {
inline constexpr HostOperation<void(RibbonButtonHandle button, ExecuteHandlerFn handler)> SetExecuteHandler{
    154, 1};
inline constexpr HostOperation<void(RibbonButtonHandle button, EnableHandlerFn handler)> SetEnableHandler{154,
                                                                                                          2};
// Unlike the menu and toolbar versions, this one takes a release function along with the data, so
// do not also free the data elsewhere when you supply one.
inline constexpr HostOperation<void(RibbonButtonHandle button, void* data, ReleaseClientDataFn release)>
    SetClientData{154, 7};
inline constexpr HostOperation<void(RibbonButtonHandle button, const char16_t* text)> SetTooltipTitle{154,
                                                                                                      13};
inline constexpr HostOperation<void(RibbonButtonHandle button, const char16_t* text)> SetTooltipText{154, 15};
inline constexpr HostOperation<void(RibbonButtonHandle button, const char16_t* text)> SetLabel{154, 17};
// Takes both sizes in one call, large first; as both are BitmapHandle, swapped arguments compile.
inline constexpr HostOperation<void(RibbonButtonHandle button, BitmapHandle large, BitmapHandle small)>
    SetImages{154, 19};
}  // namespace HostRibbonElement
namespace HostRibbonButton {
inline constexpr HostOperation<RibbonButtonHandle(RibbonElementHandle element)> FromElement{155, 0};
}  // namespace HostRibbonButton

// 166-169: file pages and host-drawn controls
namespace HostBackstage {
// The 8-bit name is the entry's key and the title is the text for display; the painter derives
// both from the site address. pageObject comes back as the second argument of both callbacks.
inline constexpr HostOperation<void(FilePageHandle page, const char* name, const char16_t* title,
                                    BitmapHandle image, std::int32_t entryKind, CreatePageWindowFn create,
                                    DestroyPageWindowFn destroy, void* pageObject)>
    AddSiteEntry{166, 2};
// Finds the entry by the name given to AddSiteEntry, so that name must be rebuilt in exactly the
// same way.
inline constexpr HostOperation<void(FilePageHandle page, const char* name)> RemoveSiteEntry{166, 3};
// The kind decides which of the three namespaces below fits the returned handle.
inline constexpr HostOperation<DrawnControlHandle(WindowHandle dialogControl, std::int32_t controlId,
                                                  std::int32_t kind)>
    CreateControl{166, 9};
}  // namespace HostBackstage
namespace HostButton {
inline constexpr HostOperation<void(DrawnControlHandle button, BitmapHandle image)> SetImage{167, 0};
inline constexpr HostOperation<void(DrawnControlHandle button, std::int32_t value)> SetStyle{167, 1};
inline constexpr HostOperation<void(DrawnControlHandle button, std::int32_t value)> SetAlignment{167, 2};
inline constexpr HostOperation<void(DrawnControlHandle button, std::int32_t value)> SetImageSpacing{167, 4};
inline constexpr HostOperation<WindowHandle(DrawnControlHandle button)> GetWindow{167, 5};
// Each kind of drawn control has its own Destroy: {167, 6} for buttons, {168, 8} for list boxes
// and {169, 6} for labels. The shared handle type lets the wrong one compile.
inline constexpr HostOperation<void(DrawnControlHandle button)> Destroy{167, 6};
}  // namespace HostButton
namespace HostListBox {
// Returns a number, and the image argument of AddRow and InsertRow is a number too, so add images
// before the rows that show them.
inline constexpr HostOperation<std::int32_t(DrawnControlHandle list, BitmapHandle image)> AddImage{168, 0};
inline constexpr HostOperation<void(DrawnControlHandle list, const char16_t* text, std::int32_t image)>
    AddRow{168, 1};
inline constexpr HostOperation<void(DrawnControlHandle list, std::int32_t position, const char16_t* text,
                                    std::int32_t image)>
    InsertRow{168, 4};
inline constexpr HostOperation<WindowHandle(DrawnControlHandle list)> GetWindow{168, 7};
inline constexpr HostOperation<void(DrawnControlHandle list)> Destroy{168, 8};
}  // namespace HostListBox
namespace HostLabel {
inline constexpr HostOperation<void(DrawnControlHandle label, BitmapHandle image)> SetIcon{169, 0};
// Gives the window behind the drawn control, for calls that need a WindowHandle and cannot take
// the control's own handle.
inline constexpr HostOperation<WindowHandle(DrawnControlHandle label)> GetWindow{169, 1};
inline constexpr HostOperation<void(DrawnControlHandle label, std::int32_t size)> SetFont{169, 2};
inline constexpr HostOperation<void(DrawnControlHandle label, std::uint32_t colour)> SetTextColor{169, 3};
inline constexpr HostOperation<void(DrawnControlHandle label)> Destroy{169, 6};
}  // namespace HostLabel

}  // namespace tarnwick::host
