// The user's actions on a dialog, and the text form they have in scripts
// and on the console:
//
//   click ID            set ID TEXT        check ID        uncheck ID
//   select ID ROW...    select ID "TEXT"   toggle ID ROW
//   dblclick ID [ROW]   dblclick ID "TEXT" key ID enter    key ID esc
//   focus ID            cancel             filter TEXT        filter
//
// Lines are split into words as LineWords says; a TEXT is the rest of the
// line (RestText). `cancel` (no id) closes the dialog as its Cancel button
// or close box would. `filter TEXT` (no id) narrows the dialog's filterable
// list to the rows containing TEXT, case ignored; `filter` alone shows all.
// ROW counts from 0; a tree's rows are its items in display order (parents
// before children).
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

// The words of a command or action line, the one way every line of the
// console is split. Words are separated by blanks. A word in double quotes
// may hold blanks; the quotes are not part of it. Anywhere, \" is a quote,
// \\ a backslash and \n a line break; other backslashes stand for
// themselves.
class LineWords {
 public:
  // `line` must outlive this object.
  explicit LineWords(std::string_view line);

  // The next word with its quotes removed and its escapes read; empty at
  // the end of the line.
  std::string Next();

  // The rest of the line as one text: what is inside the quotes when the
  // rest is one quoted word, else the rest as typed with its escapes read
  // (quotes inside it stand for themselves). Quotes are needed only to
  // keep blanks at either end, or for a text that starts and ends with a
  // quote.
  std::string RestText();

  // Whether the rest of the line is one quoted word.
  bool RestIsQuoted() const;

  // The rest of the line as typed, without blanks at either end.
  std::string_view Rest() const;

  bool AtEnd() const { return Rest().empty(); }

 private:
  std::string_view rest_;
};

// Reads one action line. Nothing, with `error` set to a one-line reason,
// for a line that is not an action.
std::optional<DialogAction> ParseDialogAction(std::string_view line, std::string& error);

// `text` read as the TEXT of a line (LineWords::RestText).
std::string DecodeActionText(std::string_view text);

// `text` (UTF-8) as the transcript quotes it: in double quotes, with CR LF,
// lone LF and lone CR as \n, tab as \t, and " and \ escaped.
std::string QuoteTranscriptText(std::string_view text);

}  // namespace platform::dialogs
