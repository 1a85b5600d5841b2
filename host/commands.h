// The commands of the command loop (see command_loop.h for the grammar).
// Each gets the session and the rest of the line after the command word,
// trimmed, and reports on the session's console.
#pragma once

#include <optional>
#include <string_view>

#include "host/host_session.h"

namespace varnex {

using CommandFn = void (*)(HostSession& session, std::string_view args);

void OpenCommand(HostSession& session, std::string_view args);
void EditCommand(HostSession& session, std::string_view args);
void SaveCommand(HostSession& session, std::string_view args);
void SaveAsCommand(HostSession& session, std::string_view args);
void CloseCommand(HostSession& session, std::string_view args);
void ReloadCommand(HostSession& session, std::string_view args);
void DocsCommand(HostSession& session, std::string_view args);
void ActivateCommand(HostSession& session, std::string_view args);
void InfoCommand(HostSession& session, std::string_view args);

void UiCommand(HostSession& session, std::string_view args);
void RunNamedCommand(HostSession& session, std::string_view args);
void TipCommand(HostSession& session, std::string_view args);
void FilePageCommand(HostSession& session, std::string_view args);
void RecentCommand(HostSession& session, std::string_view args);
void OpenRecentCommand(HostSession& session, std::string_view args);
void OpenUrlCommand(HostSession& session, std::string_view args);
void PluginCommand(HostSession& session, std::string_view args);

// A whole positive decimal number, or nothing.
std::optional<int> ParseNumber(std::string_view text);

}  // namespace varnex
