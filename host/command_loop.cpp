/*
 * Reads commands from the session's console one line at a time and runs them until a quit goes
 * through or the input ends. RunCommandLoop prompts and hands each line to RunCommand, which takes
 * the first word, finds its row in kCommands and calls the function there with the rest of the
 * line. A word without a runnable row goes to ReportUnknown, which suggests a near match.
 * RunCommand only reports that a quit was asked for; the loop closes the documents, and carries on
 * if that is called off. The exit status is worked out last, from the ending signal or the
 * console's failure count.
 */
#include "host/command_loop.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "host/commands.h"
#include "host/document_closing.h"
#include "host/message_pump_hook.h"
#include "host/runnable_names.h"
#include "host/transfer_cancel.h"
#include "platform/dialogs/console_signals.h"
#include "platform/dialogs/dialog_action.h"
#include "platform/dialogs/nearest_word.h"

namespace varnex {
namespace {

// Declared ahead because kCommands points at it while its body walks kCommands.
void HelpCommand(HostSession& session, std::string_view);

// kText: the command takes one TEXT (a path, an address, a number), read
// as dialog actions read theirs; kWords: it splits its arguments itself.
enum class Arguments { kText, kWords };

// One line of the help list and, when run is set, one command. A word may have several rows; a row
// with a null run exists for its help text and for spelling suggestions.
struct CommandEntry {
  std::string_view word;
  CommandFn run;
  std::string_view usage;
  std::string_view meaning;
  // A row that leaves this out gets the rest of its line unread, so a command taking a single path
  // or address has to say kText.
  Arguments arguments = Arguments::kWords;
};

// Help prints the rows in this order, and dispatch takes the first runnable row for a word.
// "filepage close" therefore reaches FilePageCommand through the row above its own, and quit is
// answered in RunCommand before the table is searched.
constexpr CommandEntry kCommands[] = {
    {"open", OpenCommand, "open PATH", "open a PDF file; it becomes the active document", Arguments::kText},
    {"edit", EditCommand, "edit title TEXT", "change the active document's title"},
    {"save", SaveCommand, "save", "save the active document"},
    {"save-as", SaveAsCommand, "save-as PATH", "save the active document under a new path", Arguments::kText},
    {"close", CloseCommand, "close", "close the active document (asks to save changes)"},
    {"reload", ReloadCommand, "reload", "read the active document's file again"},
    {"docs", DocsCommand, "docs", "list the open documents (* active, + modified)"},
    {"activate", ActivateCommand, "activate N", "make document N of docs the active one", Arguments::kText},
    {"info", InfoCommand, "info",
     "the active document: path, title, pages, changes, server, check-out, last save"},
    {"ui", UiCommand, "ui", "print the menu bar, the toolbar and the ribbon"},
    {"run", RunNamedCommand, "run NAME",
     "run a menu item, ribbon element or button (NAME or MENU>ITEM>..., case ignored)"},
    {"tip", TipCommand, "tip NAME", "whether a menu item or ribbon element is enabled, and its help text"},
    {"filepage", FilePageCommand, "filepage open|saveas [N|LABEL]",
     "show a file page and choose an entry by number or label"},
    {"filepage", nullptr, "filepage close", "close the file page"},
    {"recent", RecentCommand, "recent", "list the recent-file groups"},
    {"open-recent", OpenRecentCommand, "open-recent N", "open entry N of recent", Arguments::kText},
    {"open-url", OpenUrlCommand, "open-url URL", "hand URL to the plug-in's open-by-address handler",
     Arguments::kText},
    {"plugin", PluginCommand, "plugin", "what the plug-in registered with the host"},
    {"kept", [](HostSession& session, std::string_view) { RunNamedCommand(session, "File>KeptCopies"); },
     "kept", "the plug-in's kept local copies: open one, save it to a folder or discard it"},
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
    // Pads to column 28 but keeps at least two blanks: "save" grows from 4 to 28 characters, while
    // the 30 of "filepage open|saveas [N|LABEL]" become 32, pushing that meaning four columns
    // right.
    usage.resize(std::max<std::size_t>(usage.size() + 2, 28), ' ');
    console.WriteLine("  " + usage + std::string(entry.meaning));
  }
  constexpr std::string_view kMore[] = {
      "inside a dialog (help there lists its controls):",
      "  click ID, set ID TEXT, check ID, uncheck ID, select ID ROW..., toggle ID ROW,",
      "  dblclick ID [ROW], key ID enter|esc, focus ID, filter TEXT",
      "in a message box: yes, no, ok or cancel, as offered (an empty line presses the only button)",
      "words: blanks part them; \"two words\" in quotes are one; a TEXT or PATH is the rest of the line,",
      "  quoted to keep blanks at its ends; \\\" is a quote, \\\\ a backslash, \\n a line break",
      "Ctrl-C at the prompt quits as quit does; a second Ctrl-C ends at once",
      "Ctrl-C during a transfer cancels it and comes back to the prompt",
      "what you can try (README.md, \"What you can try\", says more):",
      "  the demo site's libraries (open-url SITE/LIBRARY/FILE, or filepage open): Shared Documents",
      "  (Report.pdf: versions, a column of every kind), Contracts (check-out required, a required",
      "  column), Drafts (no versions), Records (every editor; Datasheet.pdf leaves a required column",
      "  empty, Ledger.pdf has a value in every column)",
      "  varnex --ui window|console: windows (the default with a display) or this transcript only;",
      "  --screenshots DIR: a picture of every window as it appears",
      "  a plain WebDAV server: open-url http://HOST/FOLDER/FILE.pdf (or varnex --ViewSPDoc ADDRESS),",
      "  or Add a place with the folder's address on filepage open",
      "  a forms sign-in: its page comes as a form (set N TEXT, click N); TARNWICK_EMULATOR_AUTH=forms",
      "  scripts/run starts the demo server so",
  };
  for (std::string_view line : kMore) console.WriteLine(line);
}

// The result is a view into the caller's text, which must outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // A carriage return is dropped at the end only, so a line ending in CR LF still matches its
  // command.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// A menu item, ribbon element or button `line` names, or the nearest one.
std::optional<std::string> RunnableMeant(HostSession& session, std::string_view line) {
  const platform::host::UiModel& ui = *session.state().ui;
  const CaseFreeMatches matches = MatchIgnoringCase(ui, line, session.ribbonShown());
  if (matches.spellings.size() == 1) return matches.spellings.front();
  // Several spellings fit equally well, so none is suggested; the nearest-name search is only for
  // a line that matches nothing.
  if (!matches.spellings.empty()) return std::nullopt;
  return NearestRunnable(ui, line, session.ribbonShown());
}

// Words that belong to a dialog are explained first, then a similar command word is offered, and
// only without one a runnable name.
void ReportUnknown(HostSession& session, std::string_view word, std::string_view line) {
  std::string report = "unknown command " + std::string(word);
  // The whole line is looked up, not just its first word, because menu and ribbon names may
  // contain blanks.
  const std::optional<std::string> runnable = RunnableMeant(session, line);
  for (std::string_view dialogWord : kDialogWords) {
    if (word == dialogWord) {
      if (runnable) report += "; did you mean run " + *runnable + "?";
      session.console().WriteError(report + " (" + std::string(word) +
                                   " answers a dialog or a message box; none is open)");
      // Leaving here keeps a dialog word from also being treated as a misspelt command.
      return;
    }
  }
  std::vector<std::string_view> words;
  for (const CommandEntry& entry : kCommands) words.push_back(entry.word);
  // "exit" has no row of its own, unlike quit, so it is added by hand to be suggested too.
  words.push_back("exit");
  if (auto meant = platform::dialogs::NearestWord(word, words)) {
    report += "; did you mean " + std::string(*meant) + "?";
  } else if (runnable) {
    report += "; did you mean run " + *runnable + "?";
  }
  session.console().WriteError(report + " (help lists the commands)");
}

// The status a run ends with.
int ExitStatus(HostSession& session) {
  // Follows the shell convention for a run ended by a signal: signal 15 gives 143. It takes
  // precedence over the failure count.
  if (const int signal = platform::dialogs::ConsoleEndSignal(); signal != 0) return 128 + signal;
  const platform::dialogs::Console& console = session.console();
  // Failed commands turn the status to 1 only when input is not interactive, so a script can
  // notice them while a typed mistake does not matter.
  return !console.interactive() && console.failures() > 0 ? 1 : 0;
}

}  // namespace

// Blank lines do nothing and also continue. Command words are compared exactly, so "Open" is
// unknown although "open" is a command.
CommandOutcome RunCommand(HostSession& session, std::string_view line) {
  line = Trim(line);
  if (line.empty()) return CommandOutcome::kContinue;
  platform::dialogs::LineWords words(line);
  const std::string word = words.Next();
  // Anything after the word is ignored, and nothing is closed here: the caller does that and may
  // still stay in the loop.
  if (word == "quit" || word == "exit") return CommandOutcome::kQuit;
  if (word == "?") {
    HelpCommand(session, words.Rest());
    return CommandOutcome::kContinue;
  }
  for (const CommandEntry& entry : kCommands) {
    // The null test passes over the help-only rows, whose run must not be called.
    if (entry.word == word && entry.run != nullptr) {
      if (entry.arguments == Arguments::kText) {
        // Quotes and escapes are resolved here for single-text commands; the others get the
        // remainder as typed and split it themselves.
        const std::string text = words.RestText();
        entry.run(session, text);
      } else {
        entry.run(session, words.Rest());
      }
      return CommandOutcome::kContinue;
    }
  }
  ReportUnknown(session, word, line);
  return CommandOutcome::kContinue;
}

int RunCommandLoop(HostSession& session) {
  platform::dialogs::Console& console = session.console();
  for (;;) {
    // A cancelled operation (the start's open too) is over once back here.
    EndCancelledOperation();
    std::string line;
    const platform::dialogs::ReadResult read = console.ReadCommandLine("varnex> ", line);
    // At the end of input there is nobody to answer, so the loop is left without the chance to
    // call the quit off.
    if (read == platform::dialogs::ReadResult::kEnded) break;
    // An interrupted read short-circuits the test, so whatever is in line is not run as a command.
    const bool quit = read == platform::dialogs::ReadResult::kInterrupted ||
                      RunCommand(session, line) == CommandOutcome::kQuit;
    if (quit) {
      if (read == platform::dialogs::ReadResult::kInterrupted)
        console.WriteLine("quitting (a second Ctrl-C ends at once)");
      // A false result means the closing was called off; the loop then continues with the session
      // still running.
      if (CloseAllDocuments(session)) break;
      console.WriteLine("quit called off");
      platform::dialogs::SettleConsoleInterrupts();
    }
    // Reached after every line that does not end the loop, even a blank or unknown one, so
    // messages a command posted are handled before the next prompt.
    PumpPostedMessages();
  }
  // The end of input or a request to end: nothing can be asked any more.
  EndCancelledOperation();
  // Both ways out of the loop pass here. The result is ignored because the run ends regardless,
  // unlike the call inside the loop.
  CloseAllDocuments(session);
  session.Quit();
  console.WriteLine("bye");
  // Taken after closing, so a signal or failure that arises during it still counts.
  return ExitStatus(session);
}

}  // namespace varnex
