// ui, run, filepage, recent, open-recent, open-url.
#include <algorithm>
#include <sstream>
#include <utility>

#include "host/commands.h"
#include "host/file_page_actions.h"
#include "host/registration_report.h"
#include "host/runnable_names.h"
#include "host/ui_report.h"
#include "platform/dialogs/dialog_action.h"
#include "platform/host/text_convert.h"
#include "platform/host/ui_actions.h"

namespace varnex {
namespace {

using namespace platform::host;

void Say(HostSession& session, const std::string& line) { session.console().WriteLine(line); }
// Refusals and errors: the error stream, counted against the run.
void Refuse(HostSession& session, const std::string& line) { session.console().WriteError(line); }

// Only a disabled command goes to the error stream and counts against the run. One without an
// action is reported as ordinary output, like one that ran.
void ReportRun(HostSession& session, RunResult result, std::string_view name) {
  switch (result) {
    case RunResult::kRan:
      Say(session, "ran " + std::string(name));
      return;
    case RunResult::kDisabled:
      Refuse(session, std::string(name) + " is disabled");
      return;
    case RunResult::kNoAction:
      Say(session, std::string(name) + " does nothing");
      return;
  }
}

// The list-box rows of the host controls created after `serial`.
void DescribeNewControls(HostSession& session, std::uint64_t serial) {
  std::vector<const DrawnControl*> created;
  session.state().ui->controls.ForEach([&](const DrawnControl& control) {
    // The bound is exclusive: the caller passes the last serial given out before its call, so
    // older controls drop out.
    if (control.serial > serial && control.kind == DrawnControl::kListBox) created.push_back(&control);
  });
  // Sorting by serial lists the boxes in the order they were created, whatever order ForEach
  // visits them in.
  std::sort(created.begin(), created.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
  for (const DrawnControl* list : created) {
    Say(session, "  list " + std::to_string(list->id) + ":");
    for (const DrawnControl::Row& row : list->rows) {
      std::string text = Utf8(row.text);
      // Line breaks inside a row become bars, so that each row stays on one line of output.
      std::replace(text.begin(), text.end(), '\n', '|');
      Say(session, "    " + text);
    }
  }
}

// Swaps the shown page for that of one site entry. The entry's own callback builds the window;
// only after it succeeds is the window recorded, its list boxes printed and the window handed to
// ActOnSitePage.
void ShowSiteEntry(HostSession& session, FilePage& page, const std::string& name) {
  UiModel& ui = *session.state().ui;
  ui.CloseFilePage();  // one page window at a time
  // Set after the close and before the callback, so the file page counts as open while the module
  // builds its window.
  ui.ribbon.filePageOpen = true;
  auto find = [&]() -> SiteEntry* {
    for (SiteEntry& entry : page.entries) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  };
  SiteEntry* entry = find();
  if (entry == nullptr || entry->create == nullptr) {
    Say(session, "site " + name + " has no page");
    return;
  }
  // The last serial in use before the callback runs. With a next serial of 8 this is 7, so a
  // control created as number 8 passes the test in DescribeNewControls.
  const std::uint64_t before = ui.nextControlSerial - 1;
  void* window = entry->create(FilePageWindow(session), entry->pageObject);
  entry = find();  // the page may have changed the entries
  if (window == nullptr || entry == nullptr) {
    Say(session, "the page of site " + name + " could not be shown");
    return;
  }
  // A set window is also what makes `filepage` mark the entry "(shown)".
  entry->window = window;
  Say(session, "showing site " + name);
  DescribeNewControls(session, before);
  ActOnSitePage(session, window);
}

// Takes a number from the list FilePageCommand prints: places first, then site entries, counted
// from 1. With two places, choice 2 is places[1] and choice 3 is entries[0]. The number indexes
// directly, so it must already be within the list.
void ChooseOnFilePage(HostSession& session, FilePage& page, int choice) {
  const auto placeCount = static_cast<int>(page.places.size());
  if (choice <= placeCount) {
    // A copy, so the handler and its client data stay at hand even if the page's places change.
    const FilePagePlace place = page.places[static_cast<std::size_t>(choice - 1)];
    Say(session, "place " + Utf8(place.name));
    if (place.handler != nullptr) place.handler(place.clientData);
    return;
  }
  ShowSiteEntry(session, page, page.entries[static_cast<std::size_t>(choice - placeCount - 1)].name);
}

// What `typed` names as `run` takes it: the exact keys first, then the same
// keys with the case of letters ignored when they name one thing. Nothing,
// after saying why, when it names nothing or several things.
std::optional<std::pair<Runnable, std::string>> ResolveRunnable(HostSession& session,
                                                                std::string_view typed) {
  const UiModel& ui = *session.state().ui;
  const bool ribbon = session.ribbonShown();
  // Exact keys win, so names that differ only in case can each be reached. With "Save" and "save"
  // both present, "save" runs the second, while "SAVE" matches both and is refused.
  if (const Runnable exact = FindRunnable(ui, typed, ribbon)) return std::pair{exact, std::string(typed)};
  const CaseFreeMatches matches = MatchIgnoringCase(ui, typed, ribbon);
  // Spellings are counted, not paths: several matches spelled alike share one entry, and
  // FindRunnable picks among them as it would for that key typed exactly.
  if (matches.spellings.size() == 1) {
    if (const Runnable found = FindRunnable(ui, matches.spellings.front(), ribbon))
      return std::pair{found, matches.spellings.front()};
  }
  // The plain refusal stands when nothing matches even without case; the branches below replace or
  // extend it.
  std::string refusal = "no item " + std::string(typed);
  if (!matches.spellings.empty()) {
    refusal = std::string(typed) + " could mean";
    // Full paths are listed because they tell matches apart where the bare names may not, as in "x
    // could mean A>X, B>X".
    for (std::size_t i = 0; i < matches.paths.size(); ++i)
      refusal += (i == 0 ? " " : ", ") + matches.paths[i];
    refusal += " (type one as shown)";
  } else if (const std::optional<std::string> meant = NearestRunnable(ui, typed, ribbon)) {
    // A near name is only suggested and never run, since a guess could start the wrong command.
    refusal += "; did you mean run " + *meant + "?";
  }
  // The refusal is given here, so callers just return when they get nothing.
  Refuse(session, refusal);
  return std::nullopt;
}

}  // namespace

void UiCommand(HostSession& session, std::string_view) {
  for (const std::string& line : DescribeUi(*session.state().ui, session.ribbonShown())) Say(session, line);
}

// Resolves the name, then runs whichever kind of target was found. The result is reported under
// the resolved spelling, which may differ in case from what was typed.
void RunNamedCommand(HostSession& session, std::string_view args) {
  if (args.empty()) {
    Refuse(session, "usage: run NAME");
    return;
  }
  HostState& state = session.state();
  const auto resolved = ResolveRunnable(session, args);
  if (!resolved) return;
  const auto& [target, name] = *resolved;
  if (target.item != nullptr) {
    ReportRun(session, RunMenuItem(*target.item, state.menuChooser), name);
  } else if (target.element != nullptr) {
    ReportRun(session, RunRibbonElement(*target.element), name);
  } else {
    // A resolved target that is neither a menu item nor a ribbon element is taken to be a toolbar
    // button.
    ReportRun(session, ClickToolButton(*target.button), name);
  }
}

void TipCommand(HostSession& session, std::string_view args) {
  if (args.empty()) {
    Refuse(session, "usage: tip NAME");
    return;
  }
  // Asking first lets an item whose help follows its state bring it up to date.
  const auto resolved = ResolveRunnable(session, args);
  if (!resolved) return;
  const auto& [target, name] = *resolved;
  if (target.item != nullptr) {
    const bool enabled = IsEnabled(*target.item);
    Say(session, name + (enabled ? " enabled" : " disabled") + " \"" + Utf8(target.item->helpText) + "\"");
  } else if (target.element != nullptr) {
    const bool enabled = IsEnabled(*target.element);
    Say(session,
        name + (enabled ? " enabled" : " disabled") + " \"" + Utf8(target.element->tooltipText) + "\"");
  } else {
    // Toolbar buttons end up here: `run` accepts them, but `tip` has no text to show for them.
    Refuse(session, "no item " + std::string(args));
  }
}

// Lists a file page's entries and then acts on one of them, taken from the rest of the line or
// asked for. Only ribbon hosts get this far.
void FilePageCommand(HostSession& session, std::string_view args) {
  HostState& state = session.state();
  if (!session.ribbonShown()) {
    Refuse(session, "the classic interface has no file pages");
    return;
  }
  platform::dialogs::LineWords words(args);
  const std::string which = words.Next();
  const std::string rest = words.RestText();
  // Handled before the page lookup, because "close" names no page.
  if (which == "close") {
    state.ui->CloseFilePage();
    Say(session, "file page closed");
    return;
  }
  FilePage* page = which == "open"     ? state.ui->FindFilePage(kOpenFilePage)
                   : which == "saveas" ? state.ui->FindFilePage(kSaveAsFilePage)
                                       : nullptr;
  // Covers an unknown or absent word as well as a page the model does not hold.
  if (page == nullptr) {
    Refuse(session, "usage: filepage open|saveas [N|LABEL] | filepage close");
    return;
  }
  state.ui->ribbon.filePageOpen = true;
  Say(session, "file page " + page->name + ":");
  // One count runs through both lists, since ChooseOnFilePage splits the number by the count of
  // places.
  int number = 1;
  for (const FilePagePlace& place : page->places) {
    Say(session, "  " + std::to_string(number++) + " place \"" + Utf8(place.name) + "\"");
  }
  for (const SiteEntry& entry : page->entries) {
    Say(session, "  " + std::to_string(number++) + " site " + entry.name + " \"" + Utf8(entry.title) + "\"" +
                     (entry.window ? " (shown)" : ""));
  }
  // `number` is one past the last entry printed. A page without entries ends here, without asking
  // for a choice.
  const int count = number - 1;
  if (count == 0) return;
  std::string answer(rest);
  // A choice given on the line, as in "filepage open 2", skips the question, so the command also
  // runs without a person at the prompt.
  if (answer.empty()) {
    std::optional<std::string> line = session.console().ReadLine("choose (number, empty for none): ");
    // End of input and an empty line both mean no choice, which is not an error.
    if (!line || line->empty()) return;
    answer = *line;
  }
  const std::optional<int> choice = FindFilePageChoice(*page, answer);
  if (!choice) {
    Refuse(session, "no entry " + answer);
    return;
  }
  ChooseOnFilePage(session, *page, *choice);
}

// Numbers run on across groups instead of starting again: after a group of two files, the next
// group's first file is 3. OpenRecentCommand counts in the same order, so the two loops must stay
// alike.
void RecentCommand(HostSession& session, std::string_view) {
  const auto& groups = session.state().recentGroups;
  if (groups.empty()) Say(session, "no recent-file groups");
  int number = 1;
  for (const RecentGroup& group : groups) {
    Say(session, "group " + group.name + " \"" + Utf8(group.title) + "\" (" + Utf8(group.extension) + "):");
    for (const RecentItem& item : group.items) {
      std::string display = Utf8(item.display);
      std::replace(display.begin(), display.end(), '\n', '|');
      Say(session, "  " + std::to_string(number++) + " " + Utf8(item.address) + " \"" + display + "\"");
    }
  }
}

void OpenRecentCommand(HostSession& session, std::string_view args) {
  // Text that is not a number leaves this empty; no item then matches and the usage line follows.
  const std::optional<int> choice = ParseNumber(args);
  int number = 1;
  for (const RecentGroup& group : session.state().recentGroups) {
    for (const RecentItem& item : group.items) {
      // The count moves on after each comparison, so the first item is 1. Zero or a number past
      // the last item matches nothing.
      if (choice && number++ == *choice) {
        const RecentItem chosen = item;  // the handler may refill the group
        Say(session, "opening " + Utf8(chosen.address));
        // The argument's text belongs to the local copy and lasts only until this command returns.
        if (chosen.open != nullptr) chosen.open(chosen.argument.c_str());
        return;
      }
    }
  }
  Refuse(session, "usage: open-recent N (see recent)");
}

// Hands the address to the first module with a handler. Later ones are not tried, whatever that
// handler does with it.
void OpenUrlCommand(HostSession& session, std::string_view args) {
  if (args.empty()) {
    Refuse(session, "usage: open-url URL");
    return;
  }
  const auto& handlers = session.state().openUrlHandlers;
  if (handlers.empty()) {
    Refuse(session, "no plug-in opens addresses");
    return;
  }
  // Kept in a local, because the handler gets a bare pointer into it that must stay valid during
  // the call.
  const std::u16string address = Utf16(args);
  for (const auto& [module, handler] : handlers) {
    if (handler == nullptr) continue;
    Say(session, module + " opens " + std::string(args));
    handler(address.c_str());
    return;
  }
}

void PluginCommand(HostSession& session, std::string_view) {
  if (session.plugin() == nullptr) {
    Say(session, "no plug-in loaded");
    return;
  }
  // The report is written to a string first and then split, so that each line goes through the
  // session's console.
  std::ostringstream report;
  PrintRegistration(report, *session.plugin(), session.state());
  std::string line;
  std::istringstream lines(report.str());
  while (std::getline(lines, line)) Say(session, line);
}

}  // namespace varnex
