// varnex: the substitute host application. It loads Tarnwick.vpi, starts
// it and runs the user's commands against it until "quit".
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <fstream>
#include <iostream>

#include "host/command_loop.h"
#include "host/console_presenters.h"
#include "host/host_options.h"
#include "host/host_session.h"
#include "host/transfer_cancel.h"
#include "host/window/windowed_ui.h"
#include "platform/credentials/credential_prompt.h"
#include "platform/dialogs/backend_credential_prompt.h"
#include "platform/dialogs/console_backend.h"
#include "platform/dialogs/console_signals.h"
#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/window.h"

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

int main(int argc, char** argv) {
  varnex::HostOptions options;
  std::string error;
  if (!varnex::ParseHostOptions(argc, argv, options, error)) {
    std::cerr << "varnex: " << error << '\n';
    varnex::PrintUsage(std::cerr);
    return 2;
  }
  if (options.help) {
    varnex::PrintUsage(std::cout);
    return 0;
  }
  if (options.version) {
    varnex::PrintVersion(std::cout);
    return 0;
  }
  UseEnvironmentCharacters();
  platform::dialogs::InstallConsoleSignalHandlers();
  varnex::InstallTransferCancel();

  platform::dialogs::Console& console = platform::dialogs::Console::Process();
  std::unique_ptr<varnex::window::WindowedUi> windows;
  if (varnex::window::WantsWindows(options)) {
    windows = std::make_unique<varnex::window::WindowedUi>(options);
    if (!windows->ok()) {
      std::cerr << "varnex: " << windows->error() << '\n';
      return 2;
    }
  }
  std::ifstream script;
  if (!options.script.empty() && !windows) {
    script.open(options.script);
    if (!script) {
      std::cerr << "varnex: cannot read " << options.script << '\n';
      return 2;
    }
    console.Configure(&script, &std::cout, false, &std::cerr);
  }

  // Dialogs, message boxes and the credential prompt read and write the
  // same console as the command loop.
  if (windows) {
    windows->InstallDialogBackend(console);
  } else {
    platform::dialogs::InstallDialogBackend(
        std::make_unique<platform::dialogs::ConsoleDialogBackend>(console));
  }
  platform::credentials::InstallCredentialPrompt(
      std::make_unique<platform::dialogs::BackendCredentialPrompt>());

  platform::host::HostState& state = platform::host::CurrentHostState();
  varnex::ConsolePresenters presenters(console, isatty(STDOUT_FILENO) != 0);
  presenters.Install(state);
  if (windows) windows->ShowMainWindow(state);
  platform::dialogs::Window mainWindow;
  mainWindow.Create(nullptr, state.caption, 0, true);
  state.mainWindow = mainWindow.window();

  varnex::HostSession session(state, console);
  session.Configure(options);
  const std::string pluginsDir =
      options.pluginsDir.empty() ? varnex::DefaultPluginsDir(argv[0]) : options.pluginsDir;
  if (!session.LoadPlugin(pluginsDir, error)) {
    std::cerr << "varnex: " << error << '\n';
    return 1;
  }
  return varnex::RunCommandLoop(session);
}
