#include "host/run_host.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>

#include "host/command_loop.h"
#include "host/console_presenters.h"
#include "host/host_session.h"
#include "host/transfer_cancel.h"
#include "platform/credentials/credential_prompt.h"
#include "platform/dialogs/backend_credential_prompt.h"
#include "platform/dialogs/console_backend.h"
#include "platform/dialogs/console_signals.h"
#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/window.h"

namespace varnex {
namespace {

// Typed characters are decoded in the environment's character type (only
// that: numbers and dates keep their C forms in every library the process
// loads). A plain ASCII environment falls back to UTF-8, what terminals
// send today.
void UseEnvironmentCharacters() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (chosen != nullptr && std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") != 0) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) != nullptr) return;
  }
}

}  // namespace

std::optional<int> ReadOptionsOrAnswer(int argc, char** argv, HostOptions& options) {
  std::string error;
  if (!ParseHostOptions(argc, argv, options, error)) {
    std::cerr << "varnex: " << error << '\n';
    PrintUsage(std::cerr);
    return 2;
  }
  if (options.help) {
    PrintUsage(std::cout);
    return 0;
  }
  if (options.version) {
    PrintVersion(std::cout);
    return 0;
  }
  return std::nullopt;
}

void PrepareProcess() {
  UseEnvironmentCharacters();
  platform::dialogs::InstallConsoleSignalHandlers();
  InstallTransferCancel();
}

int RunHost(const HostOptions& options, const char* argv0, WindowFront* windows) {
  platform::dialogs::Console& console = platform::dialogs::Console::Process();
  // The windows read the script themselves.
  std::ifstream script;
  if (!options.script.empty() && windows == nullptr) {
    script.open(options.script);
    if (!script) {
      std::cerr << "varnex: cannot read " << options.script << '\n';
      return 2;
    }
    console.Configure(&script, &std::cout, false, &std::cerr);
  }

  // Dialogs, message boxes and the credential prompt read and write the
  // same console as the command loop.
  if (windows != nullptr) {
    windows->InstallDialogBackend(console);
  } else {
    platform::dialogs::InstallDialogBackend(
        std::make_unique<platform::dialogs::ConsoleDialogBackend>(console));
  }
  platform::credentials::InstallCredentialPrompt(
      std::make_unique<platform::dialogs::BackendCredentialPrompt>());

  platform::host::HostState& state = platform::host::CurrentHostState();
  ConsolePresenters presenters(console, isatty(STDOUT_FILENO) != 0);
  presenters.Install(state);
  if (windows != nullptr) windows->ShowMainWindow(state);
  platform::dialogs::Window mainWindow;
  mainWindow.Create(nullptr, state.caption, 0, true);
  state.mainWindow = mainWindow.window();

  // The module takes no options through its interface: it reads this.
  if (options.offline) setenv("VARNEX_OFFLINE", "1", 1);
  HostSession session(state, console);
  session.Configure(options);
  const std::string pluginsDir = options.pluginsDir.empty() ? DefaultPluginsDir(argv0) : options.pluginsDir;
  std::string error;
  if (!session.LoadPlugin(pluginsDir, error)) {
    std::cerr << "varnex: " << error << '\n';
    return 1;
  }
  return RunCommandLoop(session);
}

}  // namespace varnex
