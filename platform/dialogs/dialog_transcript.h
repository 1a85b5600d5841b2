// The text form of dialogs, message boxes and credential prompts in the
// console transcript.
//
//   dialog 1009 "Check In"
//     1011 edit "first line\nsecond" multiline focused
//     1012 checkbox "&Keep the document checked out" unchecked
//     1016 listview columns "Column" "Value"
//       0 "Title" "Report" selected
//     1 button "OK" default
//   [question yes/no] Do you want to check in the file?
//   [error ok] Report.pdf could not be saved to the SharePoint server.
//     Your local copy has been kept here:
//     /tmp/tarnwick-1000/Report.pdf
//   [credentials] Connecting to sp.example.com.
//
// Each control is one line (id, kind, quoted text, states) followed, for
// lists, combos and trees, by one line per row (tree rows indented by
// depth). Only visible controls are drawn; after a change a hidden
// control is drawn as "ID hidden". Line breaks in quoted texts are written
// \n. Other control characters of any line (a server's file name with an
// ESC in it, say) are written \e, \a, \xHH or \uXXXX as the console writes
// them (visible_text.h). A message box or prompt text starts on its bracketed line; each
// further line of it follows indented by two spaces, so that a script
// matches a box by its first line.
// A web page's form (a kBrowser control) is drawn as its items numbered
// from 1, one a line, without a line of its own:
//
//   dialog 1054 "http://sp.example.com/_login/default.aspx"
//     1 input text "username" ""
//     2 input password "password" ""
//     text "The user name or password is incorrect."
//     3 button "Sign In"

#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/dialog_view.h"

namespace platform::dialogs {

// `dialog ID "caption"`.
std::string DialogHeaderLine(const DialogView& view);

// One block of lines per control of `view`, in its order: the control's
// lines when visible, otherwise the single line "  ID hidden".
std::vector<std::vector<std::string>> DialogControlBlocks(const DialogView& view);

// `[icon buttons] text` ("[yes/no] text" without an icon), then the
// text's further lines indented.
std::vector<std::string> MessageBoxLines(const MessageBoxView& box);

// The answer words a message box takes, e.g. "yes/no".
std::string MessageBoxButtonWords(std::uint32_t style);

// `[credentials] message`, then the message's further lines indented.
std::vector<std::string> CredentialPromptLines(const CredentialPromptView& prompt);

// The help text of a dialog's prompt: the actions, then `view`'s controls.
std::vector<std::string> DialogHelpLines(const DialogView& view);

}  // namespace platform::dialogs
