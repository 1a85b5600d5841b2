// varnex's commands, read one line at a time from the console:
//
//   open PATH            open a PDF file; it becomes the active document
//   edit title TEXT      change the active document's title (marks it modified)
//   save                 save the active document
//   save-as PATH         save the active document under a new path
//   close                close the active document
//   reload               read the active document's file again
//   docs                 list the open documents (* active, + modified)
//   activate N           make document N of `docs` the active one
//   ui                   print the menu bar, the toolbar and the ribbon
//   run NAME             run a menu item, ribbon element or toolbar button;
//                        NAME may be a path of names joined by ">"
//   filepage open|saveas [N]   show a file page's places and site entries,
//                        and choose entry N (asked for when not given)
//   filepage close       close the file page
//   recent               list the recent-file groups
//   open-recent N        open entry N of `recent`
//   open-url URL         hand URL to the plug-in's open-by-address handler
//   plugin               what the plug-in registered with the host
//   help                 list the commands
//   quit                 unload the plug-in and end (also at end of input)
#pragma once

#include <string>
#include <string_view>

#include "host/host_session.h"

namespace varnex {

enum class CommandOutcome { kContinue, kQuit };

// Runs one command line; an unknown command or bad arguments are reported
// and the loop goes on. Empty lines do nothing.
CommandOutcome RunCommand(HostSession& session, std::string_view line);

// Reads and runs commands until "quit" or the end of input; after every
// command the posted messages are pumped. Ends with HostSession::Quit().
void RunCommandLoop(HostSession& session);

}  // namespace varnex
