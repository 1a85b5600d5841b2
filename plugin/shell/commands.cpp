/*
 * Puts the commands on the host's ribbon, or on a classic menu with a toolbar button, and answers
 * the host when it asks whether a command is enabled or runs it. Both forms are filled from
 * kCommands, and a command's control carries a pointer to its number, by which IsCommandEnabled
 * and ExecuteCommand tell the commands apart. Controls found in place are hooked again instead of
 * being created twice. Asking for the enable state also refreshes the help text, and shownHelp
 * remembers what was last written so that relabelling and enabling stay in step.
 */
#include "plugin/shell/commands.h"

#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/doc_info_list.h"
#include "plugin/res/string_ids.h"
#include "plugin/shell/command_table.h"
#include "plugin/shell/document_commands.h"
#include "plugin/shell/host_entry.h"
#include "plugin/shell/open_and_save_menu.h"
#include "plugin/shell/png_resource.h"
#include "plugin/shell/tarnwick_app.h"
#include "plugin/shell/version_history_command.h"
#include "plugin/util/host_edition.h"
#include "plugin/util/messages.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

// The help text each command shows now: its own, or why it is off for the
// active document's server.
std::uint32_t shownHelp[kCommands.size()] = {};

std::int32_t DownloaderState(const CSPDocInfo& session) { return session.GetDownloadState(); }

// Client data points at the number in the command table: a host that could
// not take it leaves nothing behind, and giving it back frees nothing.
void ReleaseCommandNumber(void*) {}

// The const is cast away only to fit the host's untyped client data; the handlers read the number
// and must not write it. An unknown number gives null, which IsCommandEnabled answers with 0 and
// ExecuteCommand ignores.
void* CommandNumberData(std::int32_t number) {
  for (const CommandInfo& command : kCommands) {
    if (command.number == number) return const_cast<std::int32_t*>(&command.number);
  }
  return nullptr;
}

std::u16string Text(std::uint32_t id) { return LoadMessage(id); }

int AlwaysEnabled(void*) { return 1; }

// The toolbar button opens the menu at the click position.
void ShowSharePointMenu(void* clientData, std::intptr_t x, std::intptr_t, std::intptr_t, std::intptr_t y) {
  // The client data is the menu itself, not a command number as on the other controls. PopUp hands
  // back the chosen item, which still has to be run; null means there is nothing to run.
  auto menu = static_cast<host::MenuHandle>(clientData);
  if (host::MenuItemHandle chosen = host::HostMenu::PopUp(menu, x, y)) host::HostMenuItem::Run(chosen);
}

// Serves new buttons and those found on an existing panel, whose handlers and client data are set
// anew.
void HookRibbonButton(host::RibbonElementHandle element, std::int32_t number) {
  host::RibbonButtonHandle button = host::HostRibbonButton::FromElement(element);
  host::HostRibbonElement::SetExecuteHandler(button, &HostUserEntry<&ExecuteCommand>::Call);
  host::HostRibbonElement::SetEnableHandler(button, &HostEntry<&IsCommandEnabled>::Call);
  host::HostRibbonElement::SetClientData(button, CommandNumberData(number),
                                         &HostEntry<&ReleaseCommandNumber>::Call);
}

void SetRibbonButtonTexts(host::RibbonButtonHandle button, const CommandInfo& command, bool atCreation) {
  const std::u16string label = Text(command.ribbonLabel);
  host::HostRibbonElement::SetLabel(button, label.c_str());
  // The Properties button has a title of its own when it is created; a later relabelling gives it
  // the ribbon label like the other buttons.
  const std::uint32_t title =
      command.number == kCommandProperties && atCreation ? kPropertiesTooltipAtCreation : command.ribbonLabel;
  host::HostRibbonElement::SetTooltipTitle(button, Text(title).c_str());
  host::HostRibbonElement::SetTooltipText(button, Text(command.help).c_str());
}

void AddRibbonButton(host::RibbonPanelHandle panel, const CommandInfo& command) {
  const std::u16string label = Text(command.ribbonLabel);
  host::RibbonElementHandle element =
      host::HostRibbonPanel::AddButton(panel, 0, command.ribbonName, label.c_str(), -1);
  if (element == nullptr) return;
  host::RibbonButtonHandle button = host::HostRibbonButton::FromElement(element);
  host::BitmapHandle large = LoadPngResource(command.largeImage);
  host::BitmapHandle small = LoadPngResource(command.smallImage);
  host::HostRibbonElement::SetImages(button, large, small);
  // The two bitmaps were loaded here and are released here, but only after SetImages has received
  // them.
  host::HostBitmap::Release(large);
  host::HostBitmap::Release(small);
  HookRibbonButton(element, command.number);
  SetRibbonButtonTexts(button, command, true);
}

void BuildRibbon() {
  host::RibbonBarHandle bar = host::HostApp::GetRibbonBar();
  if (bar == nullptr) return;
  host::RibbonTabHandle tab = host::HostRibbonBar::FindCategory(bar, kRibbonTabName);
  // Looked up before it is added, so building again does not make a second tab.
  if (tab == nullptr)
    tab = host::HostRibbonBar::AddCategory(bar, kRibbonTabName, Text(kRibbonTabTitle).c_str());
  if (tab == nullptr) return;
  // An existing panel is not refilled. If it is empty the build ends; otherwise the buttons found
  // by name get their handlers back, while missing ones stay missing and labels and images are
  // left as they are.
  if (host::RibbonPanelHandle panel = host::HostRibbonCategory::FindPanel(tab, kRibbonPanelName)) {
    if (host::HostRibbonPanel::CountElements(panel) < 1) return;
    for (const CommandInfo& command : kCommands) {
      // A command without a ribbon name has no place on the ribbon.
      if (command.ribbonName == nullptr) continue;
      if (auto element = host::HostRibbonPanel::FindElement(panel, command.ribbonName)) {
        HookRibbonButton(element, command.number);
      }
    }
    return;
  }
  host::BitmapHandle image = LoadPngResource(kPanelImage);
  host::RibbonPanelHandle panel =
      host::HostRibbonCategory::AddPanel(tab, kRibbonPanelName, Text(kRibbonPanelTitle).c_str(), image);
  host::HostBitmap::Release(image);
  if (panel == nullptr) return;
  for (const CommandInfo& command : kCommands) {
    if (command.ribbonName != nullptr) AddRibbonButton(panel, command);
  }
}

void HookMenuItem(host::MenuItemHandle item, std::int32_t number) {
  host::HostMenuItem::SetExecuteHandler(item, &HostUserEntry<&ExecuteCommand>::Call);
  host::HostMenuItem::SetEnableHandler(item, &HostEntry<&IsCommandEnabled>::Call);
  // No release handler goes with the number here; RemoveCommandUI sets the client data to null
  // before it removes the item.
  host::HostMenuItem::SetClientData(item, CommandNumberData(number));
}

// Open and Save As get a place list built on their menu item; other numbers do nothing. The app
// holds the managers so that RelabelClassic can reach them and RemoveCommandUI can drop them.
// Building again replaces the earlier manager, and the flag tells the save list from the open
// list.
void KeepPlaceList(CTarnwickApp& app, host::MenuItemHandle item, std::int32_t number) {
  if (number == kCommandOpen) {
    app.openMenuManager = std::make_shared<COpenAndSaveMenuMgr>(item, false);
    app.openMenuManager->Build();
  }
  if (number == kCommandSaveAs) {
    app.saveMenuManager = std::make_shared<COpenAndSaveMenuMgr>(item, true);
    app.saveMenuManager->Build();
  }
}

host::ToolButtonHandle FindToolButton(host::ToolbarHandle toolbar, const char* name) {
  return host::HostToolbar::FindButton(toolbar, name);
}

// Gives the place for the new button: the index of the hand button, or the last index when there
// is none. With twelve buttons and the hand at index 4 the answer is 4; without a hand it is 11.
// An empty toolbar gives -1.
std::int32_t IndexOfHandButton(host::ToolbarHandle toolbar) {
  const std::int32_t count = host::HostToolbar::CountButtons(toolbar);
  for (std::int32_t i = 0; i < count; ++i) {
    host::HostByteText name;
    host::HostToolButton::GetName(host::HostToolbar::GetButton(toolbar, i), name.handle());
    if (name.Value() == kHandButtonName) return i;
  }
  return count - 1;
}

void BuildToolbarButton(CTarnwickApp& app) {
  host::ToolbarHandle toolbar = host::HostApp::FindToolbar(kToolbarName);
  if (toolbar == nullptr) return;
  // A button already there gets only its enable handler again; its image, texts, client data and
  // click handler are not touched.
  if (host::ToolButtonHandle existing = FindToolButton(toolbar, kToolbarButtonName)) {
    host::HostToolButton::SetEnableHandler(existing, &HostEntry<&AlwaysEnabled>::Call);
    return;
  }
  host::ToolButtonHandle button = host::HostToolButton::Create(kToolbarButtonName, 0);
  if (button == nullptr) return;
  host::HostToolbar::InsertButton(toolbar, button, IndexOfHandButton(toolbar));
  host::HostToolbar::ShowButton(toolbar, kToolbarButtonName, 1);
  host::BitmapHandle image = LoadPngResource(kToolbarImage);
  host::HostToolButton::SetImage(button, image, 0);
  host::HostBitmap::Release(image);
  host::HostToolButton::SetLabel(button, Text(kToolbarLabel).c_str());
  host::HostToolButton::SetTooltip(button, Text(kToolbarTooltip).c_str());
  // ShowSharePointMenu gets this handle back on a click, so sharePointMenu has to be set before
  // the button is built.
  host::HostToolButton::SetClientData(button, app.sharePointMenu);
  host::HostToolButton::SetClickHandler(button, &HostUserEntry<&ShowSharePointMenu>::Call);
}

void BuildClassicMenu(CTarnwickApp& app) {
  host::MenuBarHandle bar = host::HostApp::GetMenuBar();
  if (bar == nullptr) return;
  if (host::MenuHandle existing = host::HostMenuBar::FindMenu(bar, kMenuName)) {
    app.sharePointMenu = existing;
    for (const CommandInfo& command : kCommands) {
      // Items are matched by their internal name, which, unlike the label, does not change with
      // the language.
      host::MenuItemHandle item = host::HostMenu::FindItem(existing, command.menuName);
      if (item == nullptr) continue;
      HookMenuItem(item, command.number);
      KeepPlaceList(app, item, command.number);
    }
  } else {
    host::MenuHandle menu = host::HostMenu::Create();
    if (menu == nullptr) return;
    app.sharePointMenu = menu;
    const std::u16string title = Text(IsEditorEdition() ? kMenuTitleEditor : kMenuTitleReader);
    // The menu goes in at one less than the number of menus: with seven on the bar the index is 6.
    host::HostMenuBar::InsertMenu(bar, menu, title.c_str(), kMenuName,
                                  host::HostMenuBar::CountMenus(bar) - 1);
    // kMenuOrder holds indexes into kCommands, so the menu can be ordered differently from the
    // table. The position moves on even when an item could not be created.
    for (std::int32_t position = 0; position < static_cast<std::int32_t>(kMenuOrder.size()); ++position) {
      const CommandInfo& command = kCommands[kMenuOrder[position]];
      host::MenuItemHandle item =
          host::HostMenuItem::Create(command.menuName, Text(command.menuLabel).c_str(), 0, 0, nullptr);
      if (item == nullptr) continue;
      HookMenuItem(item, command.number);
      host::HostMenuItem::SetHelpText(item, Text(command.help).c_str());
      host::HostMenu::InsertItem(menu, item, position);
      KeepPlaceList(app, item, command.number);
    }
  }
  // Comes last, for a new and a reused menu alike, because the button takes sharePointMenu as its
  // client data.
  BuildToolbarButton(app);
}

void RelabelRibbon() {
  host::RibbonBarHandle bar = host::HostApp::GetRibbonBar();
  if (bar == nullptr) return;
  host::RibbonTabHandle tab = host::HostRibbonBar::FindCategory(bar, kRibbonTabName);
  if (tab == nullptr) return;
  host::HostRibbonCategory::SetTitle(tab, Text(kRibbonTabTitle).c_str());
  host::RibbonPanelHandle panel = host::HostRibbonCategory::FindPanel(tab, kRibbonPanelName);
  if (panel == nullptr) return;
  host::HostRibbonPanel::SetTitle(panel, Text(kRibbonPanelTitle).c_str());
  for (const CommandInfo& command : kCommands) {
    if (command.ribbonName == nullptr) continue;
    if (auto element = host::HostRibbonPanel::FindElement(panel, command.ribbonName)) {
      SetRibbonButtonTexts(host::HostRibbonButton::FromElement(element), command, false);
      // The tooltip has just gone back to the command's own help, which 0 stands for. If a WebDAV
      // reason stayed recorded, ShowCommandHelp would find it unchanged and not write it again in
      // the new language.
      shownHelp[command.number] = 0;
    }
  }
}

void RelabelClassic(CTarnwickApp& app) {
  if (host::MenuBarHandle bar = host::HostApp::GetMenuBar()) {
    if (host::MenuHandle menu = host::HostMenuBar::FindMenu(bar, kMenuName)) {
      for (const CommandInfo& command : kCommands) {
        host::MenuItemHandle item = host::HostMenu::FindItem(menu, command.menuName);
        if (item == nullptr) continue;
        host::HostMenuItem::SetLabel(item, Text(command.menuLabel).c_str());
        host::HostMenuItem::SetHelpText(item, Text(command.help).c_str());
        // Reset for the same reason as on the ribbon: the line above has overwritten any reason
        // that was showing.
        shownHelp[command.number] = 0;
      }
    }
  }
  // The place lists label their own entries. The managers are null until the menu has been built
  // with the matching item.
  if (app.openMenuManager) app.openMenuManager->Relabel();
  if (app.saveMenuManager) app.saveMenuManager->Relabel();
  if (host::ToolbarHandle toolbar = host::HostApp::FindToolbar(kToolbarName)) {
    if (host::ToolButtonHandle button = FindToolButton(toolbar, kToolbarButtonName)) {
      host::HostToolButton::SetLabel(button, Text(kToolbarLabel).c_str());
      host::HostToolButton::SetTooltip(button, Text(kToolbarTooltip).c_str());
    }
  }
}

const CommandInfo* CommandOf(std::int32_t number) {
  for (const CommandInfo& command : kCommands) {
    if (command.number == number) return &command;
  }
  return nullptr;
}

void ShowCommandHelp(const CommandInfo& command, std::uint32_t help) {
  // The command number is the index here, so the numbers in kCommands must stay below the size of
  // the table.
  std::uint32_t& shown = shownHelp[command.number];
  // Runs on each enable query that gets this far, so the host is called only when the text
  // changes. At first 0 and the command's own help count as equal and nothing is written. A WebDAV
  // reason then differs and is written; going back to the own help differs again, is written and
  // is recorded by its id.
  if (shown == help || (shown == 0 && help == command.help)) return;
  shown = help;
  const std::u16string text = Text(help);
  if (host::HostApp::UsesRibbon()) {
    host::RibbonBarHandle bar = host::HostApp::GetRibbonBar();
    host::RibbonTabHandle tab = bar ? host::HostRibbonBar::FindCategory(bar, kRibbonTabName) : nullptr;
    host::RibbonPanelHandle panel =
        tab ? host::HostRibbonCategory::FindPanel(tab, kRibbonPanelName) : nullptr;
    if (panel == nullptr || command.ribbonName == nullptr) return;
    if (auto element = host::HostRibbonPanel::FindElement(panel, command.ribbonName)) {
      host::HostRibbonElement::SetTooltipText(host::HostRibbonButton::FromElement(element), text.c_str());
    }
    return;
  }
  // The classic form needs no search of the menu bar, since the app keeps the menu's handle.
  if (host::MenuHandle menu = TheApp().sharePointMenu) {
    if (host::MenuItemHandle item = host::HostMenu::FindItem(menu, command.menuName)) {
      host::HostMenuItem::SetHelpText(item, text.c_str());
    }
  }
}

// Why a document command is off on a plain WebDAV server; 0 when it is not
// off for that reason.
std::uint32_t WebDavReason(const CSPDocInfo& session, std::int32_t number) {
  // On WebDAV, check-in, check-out and discard all rest on locks, so they share one condition;
  // Properties is off whether or not the server has locks.
  if (!session.IsWebDav()) return 0;
  switch (number) {
    case kCommandCheckIn:
      return session.HasDavLocks() ? 0 : res::kStrDavNoCheckIn;
    case kCommandDiscard:
      return session.HasDavLocks() ? 0 : res::kStrDavNoDiscard;
    case kCommandCheckOut:
      return session.HasDavLocks() ? 0 : res::kStrDavNoCheckOut;
    case kCommandProperties:
      return res::kStrDavNoProperties;
    // Version History also ends here: it gets no reason, and CanShowVersionHistory decides about
    // it later.
    default:
      return 0;
  }
}

int DocumentCommandEnabled(const CSPDocInfo& session, std::int32_t number) {
  switch (number) {
    case kCommandCheckIn:
    case kCommandDiscard:
      return session.IsCheckedOut() ? 1 : 0;
    case kCommandCheckOut:
      // Check-out and check-in are never enabled together, as one needs the file not checked out
      // and the other needs it checked out.
      return !session.IsCheckedOut() && DownloaderState(session) >= 2 && session.OffersCheckOut() ? 1 : 0;
    case kCommandProperties:
      // Properties can be edited only while the file is checked out, because the edits are sent to
      // the server.
      return session.IsCheckedOut() && DownloaderState(session) >= 2 ? 1 : 0;
    case kCommandVersionHistory:
      return CanShowVersionHistory(session) ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace

int IsCommandEnabled(void* clientData) {
  if (clientData == nullptr) return 0;
  const std::int32_t number = *static_cast<std::int32_t*>(clientData);
  if (number == kCommandOpen) return 1;
  host::DocumentHandle document = host::HostApp::GetActiveDocument();
  // Tested before the session lookup: a session still downloading has no host document and must
  // not be matched with null.
  if (document == nullptr) return 0;
  if (number == kCommandSaveAs) return 1;
  const CSPDocInfo* session = DocInfoList::Process().FindByHostDocument(document);
  const CommandInfo* command = CommandOf(number);
  const std::uint32_t reason = session != nullptr ? WebDavReason(*session, number) : 0;
  // Done before the returns below, so that a command that is off can say why. Without a session or
  // a reason the command's own help comes back, which clears the reason left by a document viewed
  // before.
  if (command != nullptr) ShowCommandHelp(*command, reason != 0 ? reason : command->help);
  if (session == nullptr || reason != 0) return 0;
  return DocumentCommandEnabled(*session, number);
}

// Works on the session of the document active at this moment and does nothing without one. Open
// and Save As have no case and fall to the default; their place lists do that work.
void ExecuteCommand(void* clientData) {
  if (clientData == nullptr) return;
  CSPDocInfo* session = DocInfoList::Process().FindByHostDocument(host::HostApp::GetActiveDocument());
  if (session == nullptr) return;
  switch (*static_cast<std::int32_t*>(clientData)) {
    case kCommandCheckIn:
      RunCheckInCommand(*session);
      break;
    case kCommandCheckOut:
      RunCheckOutCommand(*session);
      break;
    case kCommandDiscard:
      RunDiscardCommand(*session);
      break;
    case kCommandProperties:
      EditDocumentProperties(*session);
      break;
    case kCommandVersionHistory:
      RunVersionHistoryCommand(*session);
      break;
    default:
      break;
  }
}

void BuildCommandUI() {
  CTarnwickApp& app = TheApp();
  // The host shows either the ribbon or the classic form. RelabelCommandUI and ShowCommandHelp
  // make the same test, so they look for the controls where they were built.
  if (host::HostApp::UsesRibbon()) {
    BuildRibbon();
  } else {
    BuildClassicMenu(app);
  }
}

void RemoveCommandUI() {
  CTarnwickApp& app = TheApp();
  // The managers go first, as they were built on menu items that are removed below.
  app.openMenuManager.reset();
  app.saveMenuManager.reset();
  host::MenuBarHandle bar = host::HostApp::GetMenuBar();
  if (bar != nullptr && app.sharePointMenu != nullptr) {
    for (const CommandInfo& command : kCommands) {
      host::MenuItemHandle item = host::HostMenu::FindItem(app.sharePointMenu, command.menuName);
      if (item == nullptr) continue;
      host::HostMenuItem::SetClientData(item, nullptr);
      host::HostMenuItem::Remove(item);
    }
    host::HostMenu::Destroy(app.sharePointMenu);
    // Cleared so that ShowCommandHelp and a second removal do not use the destroyed menu.
    app.sharePointMenu = nullptr;
  }
  if (host::ToolbarHandle toolbar = host::HostApp::FindToolbar(kToolbarName)) {
    // No handle to the button is kept, so it is found again by name.
    if (host::ToolButtonHandle button = FindToolButton(toolbar, kToolbarButtonName))
      host::HostToolButton::Remove(button);
  }
}

void RelabelCommandUI() {
  CTarnwickApp& app = TheApp();
  if (host::HostApp::UsesRibbon()) {
    RelabelRibbon();
  } else {
    RelabelClassic(app);
  }
}

}  // namespace tarnwick
