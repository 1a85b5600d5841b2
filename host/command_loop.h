// varnex's commands, read one line at a time from the console:
//
//   open PATH            open a PDF file; it becomes the active document
//   edit title TEXT      change the active document's title (marks it modified)
//   save                 save the active document
//   save-as PATH         save the active document under a new path
//   close                close the active document; unsaved changes are
//                        asked about (save them, drop them, or keep it open)
//   reload               read the active document's file again
//   docs                 list the open documents (* active, + modified)
//   activate N           make document N of `docs` the active one
//   info                 the active document's path, title (quoted as in
//                        dialogs), page count, whether it is modified; for
//                        a server document its server and address, whether
//                        it is checked out and whether its last save
//                        reached the server
//   ui                   print the menu bar, the toolbar and the ribbon
//   run NAME             run a menu item, ribbon element or toolbar button;
//                        NAME may be a path of names or labels (without "&")
//                        joined by ">", each may be in double quotes; in
//                        another case it runs what it names when that is
//                        one item, and lists the items when several
//   filepage open|saveas [N|LABEL]   show a file page's places and site
//                        entries, and choose one by number or label (asked
//                        for when not given); a site entry's page then takes
//                        dialog actions until "cancel" leaves it
//   filepage close       close the file page
//   recent               list the recent-file groups
//   open-recent N        open entry N of `recent`
//   open-url URL         hand URL to the plug-in's open-by-address handler
//   plugin               what the plug-in registered with the host
//   help, ?              list the commands (in a dialog: its actions and controls)
//   quit, exit           close every document as close does (a Cancel calls the
//                        quit off), unload the plug-in and end
//
// At the end of input, and after a second Ctrl-C, SIGTERM or SIGHUP, the
// documents are closed without questions (unsaved changes are reported as
// lost) and the run ends. A first Ctrl-C at the prompt is a quit; during a
// transfer it cancels the transfer and the operation comes back to the
// prompt (SIGTERM and SIGHUP cancel it too, then end the run). An
// unknown command is refused with the nearest command, or else the nearest
// menu item, named (case and blanks not counting).
//
// Lines are split as dialog actions are (platform/dialogs/dialog_action.h,
// LineWords): a word in double quotes may hold blanks; a TEXT, PATH, URL
// or N is the rest of the line, in quotes when it keeps blanks at its ends;
// \" is a quote, \\ a backslash and \n a line break.
#pragma once

#include <string>
#include <string_view>

#include "host/host_session.h"

namespace varnex {

enum class CommandOutcome { kContinue, kQuit };

// Runs one command line; an unknown command or bad arguments are reported
// and the loop goes on. Empty lines do nothing.
CommandOutcome RunCommand(HostSession& session, std::string_view line);

// Reads and runs commands until a quit or the end of input; after every
// command the posted messages are pumped. Closes the documents and ends
// with HostSession::Quit(). Returns the process's exit status: 128 + the
// signal that ended the run; 1 when a script run had a refusal, an error
// or an error box; else 0.
int RunCommandLoop(HostSession& session);

}  // namespace varnex
