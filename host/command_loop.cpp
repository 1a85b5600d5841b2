#include "host/command_loop.h"

#include <utility>

#include "host/commands.h"
#include "host/message_pump_hook.h"

namespace varnex {
namespace {

void HelpCommand(HostSession& session, std::string_view);

struct CommandEntry {
  std::string_view word;
  CommandFn run;
  std::string_view usage;
};

constexpr CommandEntry kCommands[] = {
    {"open", OpenCommand, "open PATH"},
    {"edit", EditCommand, "edit title TEXT"},
    {"save", SaveCommand, "save"},
    {"save-as", SaveAsCommand, "save-as PATH"},
    {"close", CloseCommand, "close"},
    {"reload", ReloadCommand, "reload"},
    {"docs", DocsCommand, "docs"},
    {"activate", ActivateCommand, "activate N"},
    {"ui", UiCommand, "ui"},
    {"run", RunNamedCommand, "run NAME  (NAME or MENU>ITEM>...)"},
    {"filepage", FilePageCommand, "filepage open|saveas [N] | filepage close"},
    {"recent", RecentCommand, "recent"},
    {"open-recent", OpenRecentCommand, "open-recent N"},
    {"open-url", OpenUrlCommand, "open-url URL"},
    {"plugin", PluginCommand, "plugin  (what the plug-in registered)"},
    {"help", HelpCommand, "help"},
};

void HelpCommand(HostSession& session, std::string_view) {
  for (const CommandEntry& entry : kCommands) session.console().WriteLine("  " + std::string(entry.usage));
  session.console().WriteLine("  quit");
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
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
  for (const CommandEntry& entry : kCommands) {
    if (entry.word == word) {
      entry.run(session, args);
      return CommandOutcome::kContinue;
    }
  }
  session.console().WriteLine("unknown command " + std::string(word) + " (help lists the commands)");
  return CommandOutcome::kContinue;
}

void RunCommandLoop(HostSession& session) {
  for (;;) {
    std::optional<std::string> line = session.console().ReadLine("varnex> ");
    if (!line || RunCommand(session, *line) == CommandOutcome::kQuit) break;
    PumpPostedMessages();
  }
  session.Quit();
  session.console().WriteLine("bye");
}

}  // namespace varnex
