// varnex: the substitute host application. It loads Tarnwick.vpi, starts
// it and runs the user's commands against it until "quit".
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "host/command_loop.h"
#include "host/console_presenters.h"
#include "host/host_options.h"
#include "host/host_session.h"
#include "platform/credentials/credential_prompt.h"
#include "platform/dialogs/backend_credential_prompt.h"
#include "platform/dialogs/console_backend.h"
#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/window.h"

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

  platform::dialogs::Console& console = platform::dialogs::Console::Process();
  std::ifstream script;
  if (!options.script.empty()) {
    script.open(options.script);
    if (!script) {
      std::cerr << "varnex: cannot read " << options.script << '\n';
      return 2;
    }
    console.Configure(&script, &std::cout, false);
  }

  // Dialogs, message boxes and the credential prompt read and write the
  // same console as the command loop.
  platform::dialogs::InstallDialogBackend(std::make_unique<platform::dialogs::ConsoleDialogBackend>(console));
  platform::credentials::InstallCredentialPrompt(std::make_unique<platform::dialogs::BackendCredentialPrompt>());

  platform::host::HostState& state = platform::host::CurrentHostState();
  varnex::ConsolePresenters presenters(console, isatty(STDOUT_FILENO) != 0);
  presenters.Install(state);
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
  varnex::RunCommandLoop(session);
  return 0;
}
