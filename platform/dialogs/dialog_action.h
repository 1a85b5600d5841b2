// The user's actions on a dialog, and the text form they have in scripts
// and on the console:
//
//   click ID            set ID TEXT        check ID        uncheck ID
//   select ID ROW...    select ID "TEXT"   toggle ID ROW
//   dblclick ID [ROW]   dblclick ID "TEXT" key ID enter    key ID esc
//   focus ID            cancel             filter TEXT        filter
//
// In TEXT, \n is a line break and \\ a backslash; other backslashes stand
// for themselves. `cancel` (no id) closes the dialog as its Cancel button
// or close box would. `filter TEXT` (no id) narrows the dialog's filterable
// list to the rows containing TEXT, case ignored; `filter` alone shows all. TEXT may be put in double quotes
// to keep leading or trailing spaces (inside them \" is a quote). ROW counts from 0; a tree's rows are its
// items in display order (parents before children).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/control_event.h"

namespace platform::dialogs {

enum class ActionKind {
  kClick,
  kSet,
  kCheck,
  kUncheck,
  kSelect,
  kToggle,
  kDoubleClick,
  kKey,
  kFocus,
  kCancel,
  kFilter
};

struct DialogAction {
  ActionKind kind = ActionKind::kClick;
  std::uint32_t controlId = 0;
  std::string text;     // kSet: the new text (UTF-8, "\n" line breaks); kSelect/kDoubleClick by text; kFilter
  bool byText = false;  // kSelect/kDoubleClick: `text` names the row
  std::vector<int> rows;  // kSelect: one or more rows; kToggle/kDoubleClick: one (dblclick: may be empty)
  Key key = Key::kEnter;  // kKey
};

// Reads one action line. Nothing, with `error` set to a one-line reason,
// for a line that is not an action.
std::optional<DialogAction> ParseDialogAction(std::string_view line, std::string& error);

// The TEXT of a script line decoded: quotes removed, \n, \\ and \" read.
std::string DecodeActionText(std::string_view text);

// `text` (UTF-8) as the transcript quotes it: in double quotes, with CR LF,
// lone LF and lone CR as \n, tab as \t, and " and \ escaped.
std::string QuoteTranscriptText(std::string_view text);

}  // namespace platform::dialogs
