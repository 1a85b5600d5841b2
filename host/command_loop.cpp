#include "host/command_loop.h"

#include <algorithm>
#include <vector>

#include "host/commands.h"
#include "host/document_closing.h"
#include "host/message_pump_hook.h"
#include "host/transfer_cancel.h"
#include "platform/dialogs/console_signals.h"
#include "platform/dialogs/nearest_word.h"

namespace varnex {
namespace {

void HelpCommand(HostSession& session, std::string_view);

struct CommandEntry {
  std::string_view word;
  CommandFn run;
  std::string_view usage;
  std::string_view meaning;
};

constexpr CommandEntry kCommands[] = {
    {"open", OpenCommand, "open PATH", "open a PDF file; it becomes the active document"},
    {"edit", EditCommand, "edit title TEXT", "change the active document's title"},
    {"save", SaveCommand, "save", "save the active document"},
    {"save-as", SaveAsCommand, "save-as PATH", "save the active document under a new path"},
    {"close", CloseCommand, "close", "close the active document (asks to save changes)"},
    {"reload", ReloadCommand, "reload", "read the active document's file again"},
    {"docs", DocsCommand, "docs", "list the open documents (* active, + modified)"},
    {"activate", ActivateCommand, "activate N", "make document N of docs the active one"},
    {"info", InfoCommand, "info", "the active document's path, title, pages and state"},
    {"ui", UiCommand, "ui", "print the menu bar, the toolbar and the ribbon"},
    {"run", RunNamedCommand, "run NAME", "run a menu item, ribbon element or button (NAME or MENU>ITEM>...)"},
    {"tip", TipCommand, "tip NAME", "whether a menu item or ribbon element is enabled, and its help text"},
    {"filepage", FilePageCommand, "filepage open|saveas [N|LABEL]",
     "show a file page and choose an entry by number or label"},
    {"filepage", nullptr, "filepage close", "close the file page"},
    {"recent", RecentCommand, "recent", "list the recent-file groups"},
    {"open-recent", OpenRecentCommand, "open-recent N", "open entry N of recent"},
    {"open-url", OpenUrlCommand, "open-url URL", "hand URL to the plug-in's open-by-address handler"},
    {"plugin", PluginCommand, "plugin", "what the plug-in registered with the host"},
    {"help", HelpCommand, "help, ?", "this list"},
    {"quit", nullptr, "quit, exit", "close the documents (asks to save changes) and end"},
};

// Words that mean something only inside a dialog or a message box.
constexpr std::string_view kDialogWords[] = {"click",  "set",      "check", "uncheck", "select",
                                             "toggle", "dblclick", "key",   "focus",   "ok",
                                             "cancel", "yes",      "no",    "filter"};

void HelpCommand(HostSession& session, std::string_view) {
  platform::dialogs::Console& console = session.console();
  console.WriteLine("commands:");
  for (const CommandEntry& entry : kCommands) {
    std::string usage(entry.usage);
    usage.resize(std::max<std::size_t>(usage.size() + 2, 28), ' ');
    console.WriteLine("  " + usage + std::string(entry.meaning));
  }
  console.WriteLine("inside a dialog (help there lists its controls):");
  console.WriteLine("  click ID, set ID TEXT, check ID, uncheck ID, select ID ROW..., toggle ID ROW,");
  console.WriteLine("  dblclick ID [ROW], key ID enter|esc, focus ID, filter TEXT");
  console.WriteLine("in a message box: yes, no, ok or cancel, as offered");
  console.WriteLine("Ctrl-C at the prompt quits as quit does; a second Ctrl-C ends at once");
  console.WriteLine("Ctrl-C during a transfer cancels it and comes back to the prompt");
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

void ReportUnknown(HostSession& session, std::string_view word) {
  std::string line = "unknown command " + std::string(word);
  for (std::string_view dialogWord : kDialogWords) {
    if (word == dialogWord) {
      session.console().WriteError(line + " (" + std::string(word) +
                                   " answers a dialog or a message box; none is open)");
      return;
    }
  }
  std::vector<std::string_view> words;
  for (const CommandEntry& entry : kCommands) words.push_back(entry.word);
  words.push_back("exit");
  if (auto meant = platform::dialogs::NearestWord(word, words))
    line += "; did you mean " + std::string(*meant) + "?";
  session.console().WriteError(line + " (help lists the commands)");
}

// The status a run ends with.
int ExitStatus(HostSession& session) {
  if (const int signal = platform::dialogs::ConsoleEndSignal(); signal != 0) return 128 + signal;
  const platform::dialogs::Console& console = session.console();
  return !console.interactive() && console.failures() > 0 ? 1 : 0;
}

}  // namespace

CommandOutcome RunCommand(HostSession& session, std::string_view line) {
  line = Trim(line);
  if (line.empty()) return CommandOutcome::kContinue;
  const std::size_t space = line.find_first_of(" \t");
  const std::string_view word = line.substr(0, space);
  const std::string_view args =
      space == std::string_view::npos ? std::string_view() : Trim(line.substr(space));
  if (word == "quit" || word == "exit") return CommandOutcome::kQuit;
  if (word == "?") {
    HelpCommand(session, args);
    return CommandOutcome::kContinue;
  }
  for (const CommandEntry& entry : kCommands) {
    if (entry.word == word && entry.run != nullptr) {
      entry.run(session, args);
      return CommandOutcome::kContinue;
    }
  }
  ReportUnknown(session, word);
  return CommandOutcome::kContinue;
}

int RunCommandLoop(HostSession& session) {
  platform::dialogs::Console& console = session.console();
  for (;;) {
    // A cancelled operation (the start's open too) is over once back here.
    EndCancelledOperation();
    std::string line;
    const platform::dialogs::ReadResult read = console.ReadCommandLine("varnex> ", line);
    if (read == platform::dialogs::ReadResult::kEnded) break;
    const bool quit = read == platform::dialogs::ReadResult::kInterrupted ||
                      RunCommand(session, line) == CommandOutcome::kQuit;
    if (quit) {
      if (read == platform::dialogs::ReadResult::kInterrupted)
        console.WriteLine("quitting (a second Ctrl-C ends at once)");
      if (CloseAllDocuments(session)) break;
      console.WriteLine("quit called off");
      platform::dialogs::SettleConsoleInterrupts();
    }
    PumpPostedMessages();
  }
  // The end of input or a request to end: nothing can be asked any more.
  EndCancelledOperation();
  CloseAllDocuments(session);
  session.Quit();
  console.WriteLine("bye");
  return ExitStatus(session);
}

}  // namespace varnex
