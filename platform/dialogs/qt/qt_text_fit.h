// How texts fit the widgets that draw them: the columns of a list shared
// out within the control, and whether a widget shows the whole of its
// text (for the notes beside a picture, so a test can tell a cut text).
#pragma once

#include <QSize>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAbstractItemView;
class QLabel;
class QTreeView;
class QWidget;

namespace platform::dialogs::qt {

// Column widths for `needs` (what each column's header and cells take)
// within `room` pixels. When all fit, each gets its need and the last
// takes what is left; otherwise the narrow ones keep their need and the
// rest share the room evenly, so no column has room to spare while
// another is cut.
std::vector<int> ShareColumns(const std::vector<int>& needs, int room);

// What each column of `list` takes for its header (when shown) and the
// rows' cells, in pixels.
std::vector<int> ColumnNeeds(const QTreeView& list);

// The width rows are drawn in: the control less its frame and, when the
// rows need one, the vertical scroll bar.
int ColumnRoom(const QTreeView& list);

// Sizes the columns of `list` to their content within the control.
void FitColumns(QTreeView& list);

struct TextFit {
  QString text;      // as drawn, mnemonic marks taken out
  int width = 0;     // the whole text on one line, in pixels
  int height = 0;    // the lines it takes at the room's width (wrapped labels), else one line
  QSize room;        // where the widget draws it
  bool cut = false;  // elided, clipped or scrolled out of sight
};

// The fit of the text `widget` shows; nothing for widgets without one (and
// for password fields, whose text is nobody's business).
std::optional<TextFit> FitOfText(const QWidget& widget);

// The sizes in which `label` would show the whole of a text it cuts now,
// most fitting first: wider on its one line, or taller for the lines its
// width breaks the text into. Empty when it shows the text whole (or
// cannot, as with a word wider than the label on a label of many lines).
std::vector<QSize> RoomsToShowWhole(const QLabel& label);

// A list's columns as drawn: the header, the width, what it needs.
struct ColumnFit {
  QString header;
  int width = 0;
  int needed = 0;
};
std::vector<ColumnFit> FitOfColumns(const QAbstractItemView& list);

// JSON for the notes: a string, and `widget`'s fits as fields to append to
// its object (", \"fit\": {...}" for its text, ", \"columns\": [...]" for a
// list's), empty when it has none.
std::string JsonString(std::string_view utf8);
std::string FitJson(const QWidget& widget);

// A window laid out by Qt itself (a message box, the credential prompt):
// its caption, client size and every visible widget that draws a text,
// with its place in the window and its fit, as a JSON object.
std::string WindowNotesJson(const QWidget& window);

}  // namespace platform::dialogs::qt
