/*
 * Shows the kept copies in a dialog and carries out what the user picks for one of them. The menu
 * item and the ribbon place both arrive at OnKeptCopiesChosen, which runs RunKeptCopiesCommand;
 * that loop hands the picked copy to the open, save or discard helper. The helpers do their work
 * through LocalCopies::Process() and report failures in message boxes. The menu handle and the
 * flag for the ribbon place sit in one process-wide CommandState, which outlives an unload.
 */
#include "plugin/shell/kept_copies_command.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/temp_directory.h"
#include "plugin/net/local_copies.h"
#include "plugin/res/resource_ids.h"
#include "plugin/res/string_ids.h"
#include "plugin/shell/host_entry.h"
#include "plugin/shell/png_resource.h"
#include "plugin/ui/kept_copies_dlg.h"
#include "plugin/util/messages.h"
#include "plugin/util/utf8_units.h"
#include "sdk/host_text.h"

namespace tarnwick {
namespace {

constexpr char kFileMenuName[] = "File";
constexpr char kItemName[] = "KeptCopies";
constexpr std::int32_t kOpenFilePageIndex = 0;

struct CommandState {
  host::MenuItemHandle item = nullptr;
  // RemoveKeptCopiesCommand leaves this set, so a later start in the same process does not add the
  // place a second time.
  bool placeOffered = false;
};

CommandState& State() {
  static CommandState state;
  return state;
}

int AlwaysEnabled(void*) { return 1; }
void OnKeptCopiesChosen(void*) { RunKeptCopiesCommand(); }

std::u16string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? Utf16FromUtf8(home) : std::u16string();
}

// The folder as typed, "~" standing for the home folder, without the
// slashes it ends in (the root stays "/").
std::u16string FolderPath(std::u16string typed) {
  // Only "~" alone or "~/" at the start is expanded; substr(1) keeps the slash, so with
  // HOME=/home/u, "~/docs/" becomes "/home/u/docs/" and then loses its last slash. A name such as
  // "~other/x" stays as typed.
  if (typed == u"~" || typed.rfind(u"~/", 0) == 0) typed = HomeFolder() + typed.substr(1);
  while (typed.size() > 1 && typed.back() == u'/') typed.pop_back();
  return typed;
}

void OpenKeptCopy(const KeptCopy& copy) {
  if (host::HostDoc::OpenFile(copy.path.c_str(), u"", 1, 0) == nullptr) {
    ShowMessageBox(FormatWithText(LoadMessage(res::kStrKeptCopyNotOpened), copy.path), {}, kMbIconError,
                   nullptr);
    return;
  }
  // Chosen from the file page, the document is what the user wants to see.
  if (host::RibbonBarHandle bar = host::HostApp::GetRibbonBar()) host::HostRibbonBar::CloseFilePage(bar);
}

void ShowNotSaved(const std::u16string& folder, std::uint32_t error) {
  ShowMessageBox(FormatWithNumber(FormatWithText(LoadMessage(res::kStrKeptCopyNotSaved), folder), error), {},
                 kMbIconError, nullptr);
}

// `folder`: the one offered, and afterwards the one last typed.
void SaveKeptCopyToFolder(const KeptCopy& copy, std::u16string& folder) {
  const std::u16string name = KeptCopyFileName(copy);
  const std::optional<std::u16string> typed =
      AskFolderForKeptCopy(name, folder, host::HostApp::GetMainWindow());
  // On cancel `folder` is left untouched, so the next round offers the same one again.
  if (!typed) return;
  folder = FolderPath(*typed);
  // The root already ends in a slash: "/" gives "/name", while "/docs" gives "/docs/name".
  const std::u16string target = (folder == u"/" ? folder : folder + u"/") + name;
  LocalCopies& copies = LocalCopies::Process();
  // A file there would be taken for a kept copy of its own.
  if (copies.IsKeptPath(target)) {
    // Nothing has been written at this point, so no real error exists; a fixed write fault fills
    // the number in the message.
    ShowNotSaved(folder, platform::system::kErrorWriteFault);
    return;
  }
  bool replace = false;
  // Two attempts are enough: the first never replaces, and the second runs only after the user
  // agreed to replace. If the target is still reported as existing then, `replace` is already true
  // and the save ends without asking again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::uint32_t error = 0;
    switch (copies.SaveKeptAs(copy.path, target, replace, error)) {
      case LocalCopies::SaveOutcome::kSaved:
        ShowMessageBox(FormatWithText(LoadMessage(res::kStrKeptCopySaved), target), {}, kMbIconInformation,
                       nullptr);
        return;
      case LocalCopies::SaveOutcome::kFailed:
        ShowNotSaved(folder, error);
        return;
      case LocalCopies::SaveOutcome::kTargetExists:
        if (replace || ShowMessageBox(FormatWithText(LoadMessage(res::kStrAskReplaceSavedCopy), target), {},
                                      kMbYesNo | kMbIconExclamation, nullptr) != kIdYes)
          return;
        replace = true;
        break;
    }
  }
}

void DiscardKeptCopy(const KeptCopy& copy) {
  const std::u16string question = FormatWithText(
      FormatWithText(LoadMessage(res::kStrAskDiscardKeptCopy), KeptCopyFileName(copy)), copy.path);
  if (ShowMessageBox(question, {}, kMbYesNo | kMbIconExclamation, nullptr) != kIdYes) return;
  if (!LocalCopies::Process().DiscardKept(copy.path)) {
    ShowMessageBox(FormatWithText(LoadMessage(res::kStrKeptCopyNotRemoved), copy.path), {},
                   kMbIconExclamation, nullptr);
  }
}

host::MenuItemHandle MakeMenuItem(host::MenuHandle fileMenu) {
  // An item already in the menu is reused, so adding the command twice does not produce two
  // entries; the caller sets its handlers again either way.
  if (host::MenuItemHandle existing = host::HostMenu::FindItem(fileMenu, kItemName)) return existing;
  const std::u16string label = LoadMessage(res::kStrKeptCopiesMenuLabel);
  host::MenuItemHandle item = host::HostMenuItem::Create(kItemName, label.c_str(), 0, 0, nullptr);
  if (item == nullptr) return nullptr;
  host::HostMenu::InsertItem(fileMenu, item, host::HostMenu::GetItemCount(fileMenu));
  return item;
}

}  // namespace

// The steps for the menu are skipped where the menu bar or the File menu is missing, but the
// listener is set regardless, so the ribbon place can still appear. A failure in the command
// itself shows an error, while one in the enable query silently answers 0.
void AddKeptCopiesCommand() {
  CommandState& state = State();
  if (host::MenuBarHandle bar = host::HostApp::GetMenuBar()) {
    if (host::MenuHandle fileMenu = host::HostMenuBar::FindMenu(bar, kFileMenuName)) {
      state.item = MakeMenuItem(fileMenu);
      if (state.item != nullptr) {
        host::HostMenuItem::SetExecuteHandler(state.item, &HostUserEntry<&OnKeptCopiesChosen>::Call);
        host::HostMenuItem::SetEnableHandler(state.item, &HostEntry<&AlwaysEnabled>::Call);
        host::HostMenuItem::SetHelpText(state.item, LoadMessage(res::kStrKeptCopiesHelp).c_str());
      }
    }
  }
  // A copy kept while the program runs is offered at once.
  LocalCopies::Process().SetKeptListener([] { OfferKeptCopiesOnFilePage(); });
}

void RemoveKeptCopiesCommand() {
  // Unhooked first, so that a copy kept from here on no longer tries to add a place.
  LocalCopies::Process().SetKeptListener(nullptr);
  CommandState& state = State();
  if (state.item != nullptr) host::HostMenuItem::Remove(state.item);
  // Cleared so that a second removal does not pass the host an item that is already gone.
  state.item = nullptr;
}

void OfferKeptCopiesOnFilePage() {
  CommandState& state = State();
  if (state.placeOffered) return;
  host::RibbonBarHandle bar = host::HostApp::GetRibbonBar();
  if (bar == nullptr) return;
  // Set only once a ribbon bar is found, so a call made before there is one can be repeated later
  // with effect.
  state.placeOffered = true;
  host::BitmapHandle image = LoadPngResource(res::kPngFolderRow);
  host::HostRibbonBar::AddPlace(bar, LoadMessage(res::kStrKeptCopiesPlace).c_str(),
                                &HostUserEntry<&OnKeptCopiesChosen>::Call, image, kOpenFilePageIndex, 0);
  host::HostBitmap::Release(image);
}

void RunKeptCopiesCommand() {
  // Declared outside the loop so that the folder typed for one save is offered for the next; each
  // run of the command starts again from the home folder.
  std::u16string folder = HomeFolder();
  // Every round waits for the user's choice; Close (or the end of input)
  // ends it, and so does opening a copy.
  for (;;) {
    // Read again every round, because a discard changes the list. The dialog gets this same
    // vector, so pick.index must be used with it and not with a fresh list.
    const std::vector<KeptCopy> copies = LocalCopies::Process().KeptCopies();
    const KeptCopyPick pick = ChooseKeptCopy(copies, host::HostApp::GetMainWindow());
    switch (pick.action) {
      case KeptCopyAction::kClose:
        return;
      case KeptCopyAction::kOpen:
        OpenKeptCopy(copies[pick.index]);
        return;
      case KeptCopyAction::kSaveToFolder:
        SaveKeptCopyToFolder(copies[pick.index], folder);
        break;
      case KeptCopyAction::kDiscard:
        DiscardKeptCopy(copies[pick.index]);
        break;
    }
  }
}

// True means the user has already been told and the caller must not go on with the save; a null
// document is never refused.
bool RefuseSaveOfKeptCopy(host::DocumentHandle document) {
  if (document == nullptr) return false;
  host::HostWideText path;
  host::HostDoc::GetFilePath(document, path.handle());
  if (!LocalCopies::Process().IsKeptPath(path.Value())) return false;
  ShowMessageBox(FormatWithText(LoadMessage(res::kStrKeptCopyReadOnly), path.Value()), {}, kMbIconExclamation,
                 nullptr);
  return true;
}

}  // namespace tarnwick
