/*
 * Measures whether widgets have room for the texts they draw, shares a tree's width among its
 * columns, and writes the findings as JSON. FitOfText picks a measurer by widget type; it works
 * out the rectangle left for text and compares it with the font's metrics and the drawn ink, in
 * LineFit or, for labels, LabelFitIn. FitColumns joins ColumnNeeds, ColumnRoom and ShareColumns to
 * set the widths that FitOfColumns reads back. WindowNotesJson walks a window's children and
 * appends FitJson's fields to each entry. Nothing is kept between calls, so results follow the
 * widgets' present size, font and style.
 */
#include "platform/dialogs/qt/qt_text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <numeric>

namespace platform::dialogs::qt {
namespace {

// QLineEdit keeps this much between its frame and its text on each side.
constexpr int kLineEditTextMargin = 2;

// "&Name" as drawn: the marks out, "&&" as one "&".
QString WithoutMarks(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Steps over the mark and takes the next character as it is; a lone "&" at the very end has
    // nothing to mark and stays.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// How far a line's ink reaches when drawn from x = 0: its advance less the
// blank a last letter such as "L" keeps after itself. Bearings are hinted
// to whole pixels, so the line is drawn and its columns looked at.
int InkWidth(const QFont& font, const QString& line) {
  const QFontMetrics metrics(font);
  constexpr int kMargin = 4;  // for letters that lean out of their advance
  QImage image(metrics.horizontalAdvance(line) + 2 * kMargin, metrics.height(), QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, which the scan below could take for ink.
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixels are read.
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(kMargin, metrics.ascent(), line);
  }
  // Scanning from the right makes the first solid column the end of the ink: found at x = 13, it
  // gives 13 - 4 + 1 = 10 pixels. A line of blanks falls through to 0.
  for (int x = image.width() - 1; x >= kMargin; --x) {
    for (int y = 0; y < image.height(); ++y) {
      // Half covered or more: a fainter column is the edge's smoothing.
      if (qAlpha(image.pixel(x, y)) >= 128) return x - kMargin + 1;
    }
  }
  return 0;
}

// One line's fit into `room`.
TextFit LineFit(const QString& text, const QFont& font, QSize room) {
  const QFontMetrics metrics(font);
  TextFit fit;
  fit.text = text;
  fit.width = metrics.horizontalAdvance(text);
  fit.height = metrics.height();
  fit.room = room;
  // The reported width is the advance, but the cut is judged by ink, so a text can measure
  // slightly wider than its room and still count as whole.
  fit.cut = InkWidth(font, text) > room.width() || fit.height > room.height();
  return fit;
}

QString LabelText(const QLabel& label) {
  // A label that names a field marks its mnemonic as a button does.
  return label.buddy() != nullptr ? WithoutMarks(label.text()) : label.text();
}

// The label's text laid out in `room` as the label lays it out.
TextFit LabelFitIn(const QLabel& label, QSize room) {
  const QString text = LabelText(label);
  const QFontMetrics metrics(label.font());
  const int flags = Qt::AlignLeft | Qt::AlignTop | (label.wordWrap() ? Qt::TextWordWrap : 0);
  // The very large height keeps the layout from being limited downwards, so the result tells how
  // tall the text becomes at this width.
  const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
  TextFit fit;
  fit.text = text;
  // Measured without wrapping; line breaks in the text still count, so this is the widest of its
  // own lines.
  fit.width = metrics.size(0, text).width();
  fit.height = needed.height();
  fit.room = room;
  // InkWidth draws a single line, so its finer check serves that case alone; with several lines
  // the laid-out width decides.
  const bool oneLine = needed.height() <= metrics.height();
  fit.cut = needed.height() > room.height() ||
            (needed.width() > room.width() && (!oneLine || InkWidth(label.font(), text) > room.width()));
  return fit;
}

std::optional<TextFit> LabelFit(const QLabel& label) {
  if (label.text().isEmpty()) return std::nullopt;
  return LabelFitIn(label, label.contentsRect().size());
}

std::optional<TextFit> ButtonFit(const QAbstractButton& button) {
  if (button.text().isEmpty()) return std::nullopt;
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.rect = button.rect();
  // Check boxes and radio buttons set space aside for their indicator, so the style is asked for a
  // different rectangle for each kind.
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(&button) != nullptr) contents = QStyle::SE_CheckBoxContents;
  if (qobject_cast<const QRadioButton*>(&button) != nullptr) contents = QStyle::SE_RadioButtonContents;
  const QRect room = button.style()->subElementRect(contents, &option, &button);
  return LineFit(WithoutMarks(button.text()), button.font(), room.size());
}

std::optional<TextFit> LineEditFit(const QLineEdit& edit) {
  // Any echo mode but Normal shows something other than text(), so there is nothing to measure.
  if (edit.echoMode() != QLineEdit::Normal || edit.text().isEmpty()) return std::nullopt;
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.rect = edit.rect();
  // The style takes the frame off the contents by this width; 0 lets a frameless edit use its full
  // rectangle.
  option.lineWidth =
      edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  QRect room = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  // The edit's own text margins come off first, then the fixed one: a contents rectangle 100 wide
  // without text margins leaves 100 - 2 - 2 = 96.
  room = room.marginsRemoved(edit.textMargins()).adjusted(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
  return LineFit(edit.text(), edit.font(), room.size());
}

std::optional<TextFit> ComboFit(const QComboBox& combo) {
  if (combo.currentText().isEmpty()) return std::nullopt;
  QStyleOptionComboBox option;
  option.initFrom(&combo);
  option.editable = combo.isEditable();
  option.frame = combo.hasFrame();
  option.currentText = combo.currentText();
  option.rect = combo.rect();
  QRect room =
      combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
  // An editable combo box draws its text in a line edit, which keeps its margin inside the field.
  if (combo.isEditable()) room.adjust(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
  return LineFit(combo.currentText(), combo.font(), room.size());
}

// The rows `list` draws, top-level rows of a flat list.
int RowCount(const QTreeView& list) {
  return list.model() != nullptr ? list.model()->rowCount(list.rootIndex()) : 0;
}

// Written as x, y, width, height, not as two corners.
std::string Rect(const QRect& rect) {
  return "[" + std::to_string(rect.x()) + ", " + std::to_string(rect.y()) + ", " +
         std::to_string(rect.width()) + ", " + std::to_string(rect.height()) + "]";
}

// JSON wants the words; std::to_string would give 1 or 0.
std::string Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

// Expects needs of 0 or more. The result has one width per need, in the same order, and for a
// non-empty list they add up to `room` unless that is negative.
std::vector<int> ShareColumns(const std::vector<int>& needs, int room) {
  std::vector<int> widths = needs;
  if (needs.empty()) return widths;
  const int total = std::accumulate(needs.begin(), needs.end(), 0);
  if (total <= room) {
    widths.back() += room - total;
    return widths;
  }
  // Fill from the narrowest: each keeps its need while that is within an
  // even share of what is left; the wider ones split the rest.
  std::vector<std::size_t> order(needs.size());
  // Positions are sorted instead of the needs themselves, so that each width can be written back
  // to its own column.
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return needs[a] < needs[b]; });
  // A control narrower than its frame can give a negative room; it counts as 0, and the shares
  // become 0 too.
  int left = std::max(room, 0);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int columnsLeft = static_cast<int>(order.size() - i);
    // Needs {20, 100, 90} in 121: the share is 121 / 3 = 40, so 20 is kept and 101 is left. Then
    // 101 / 2 = 50 is less than 90, so the last two columns share with 1 pixel spare, giving {20,
    // 51, 50}.
    const int share = left / columnsLeft;
    if (needs[order[i]] <= share) {
      left -= needs[order[i]];
      continue;
    }
    // The rest get the share each; the pixels the division leaves go to
    // the first of them, in column order.
    std::vector<std::size_t> rest(order.begin() + static_cast<std::ptrdiff_t>(i), order.end());
    std::sort(rest.begin(), rest.end());
    int spare = left - share * columnsLeft;
    for (std::size_t column : rest) {
      widths[column] = share + (spare > 0 ? 1 : 0);
      if (spare > 0) --spare;
    }
    break;
  }
  return widths;
}

std::vector<int> ColumnNeeds(const QTreeView& list) {
  const QHeaderView* header = list.header();
  // QTreeView makes sizeHintForColumn protected while its base class has it public, hence the call
  // through the base.
  const auto& view = static_cast<const QAbstractItemView&>(list);
  std::vector<int> needs;
  for (int column = 0; column < header->count(); ++column) {
    int need = RowCount(list) > 0 ? view.sizeHintForColumn(column) : 0;
    if (!header->isHidden()) need = std::max(need, header->sectionSizeHint(column));
    // A negative hint would distort the sums in ShareColumns, which relies on this floor.
    needs.push_back(std::max(need, 0));
  }
  return needs;
}

int ColumnRoom(const QTreeView& list) {
  const int frame = list.frameWidth();
  int room = list.width() - 2 * frame;
  const int rows = RowCount(list);
  if (rows == 0) return room;
  const int header = list.header()->isHidden() ? 0 : list.header()->sizeHint().height();
  // The first row's height stands for all rows, so the estimate below holds for rows of equal
  // height.
  const int rowHeight = static_cast<const QAbstractItemView&>(list).sizeHintForRow(0);
  const int shown = list.height() - 2 * frame - header;
  // With a frame of 1, a height of 102 and a header of 20, 80 pixels are left for rows: five rows
  // of 16 fit exactly, a sixth brings the scroll bar.
  if (list.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
      (rows * rowHeight > shown || list.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)) {
    room -= list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
  }
  return room;
}

void FitColumns(QTreeView& list) {
  QHeaderView* header = list.header();
  if (header->count() == 0) return;
  // A stretched last section would take its width from the header and override the one set below.
  header->setStretchLastSection(false);
  // Needs and room are both worked out before any section is resized. ColumnNeeds runs over
  // header->count() as the loop does, so the indexes match.
  const std::vector<int> widths = ShareColumns(ColumnNeeds(list), ColumnRoom(list));
  for (int column = 0; column < header->count(); ++column) {
    header->resizeSection(column, widths[static_cast<std::size_t>(column)]);
  }
}

std::vector<QSize> RoomsToShowWhole(const QLabel& label) {
  // What surrounds the contents is added back to each result, so the sizes are for the whole
  // label, not its text area.
  const QSize margins = label.size() - label.contentsRect().size();
  const QString text = LabelText(label);
  if (text.isEmpty() || !LabelFitIn(label, label.contentsRect().size()).cut) return {};
  std::vector<QSize> rooms;
  const QFontMetrics metrics(label.font());
  // Wider, on the one line the label was given, as wide as its own layout
  // takes it to keep the line whole...
  if (!text.contains(u'\n') && label.contentsRect().height() >= metrics.height()) {
    // A letter that leans out of its advance can make the ink the wider of the two. An advance of
    // 130 and ink of 132 ask for 132.
    const int width = std::max(metrics.horizontalAdvance(text), InkWidth(label.font(), text));
    rooms.push_back(QSize(width, label.contentsRect().height()) + margins);
  }
  // ...or taller, for the lines its width breaks the text into.
  const TextFit wrapped = LabelFitIn(label, QSize(label.contentsRect().width(), 1 << 20));
  if (!wrapped.cut) rooms.push_back(QSize(label.contentsRect().width(), wrapped.height) + margins);
  return rooms;
}

// The first matching type decides. A widget of no listed type, or a date picker without an inner
// line edit, gives nothing.
std::optional<TextFit> FitOfText(const QWidget& widget) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) return LabelFit(*label);
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return ButtonFit(*button);
  if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) return LineEditFit(*edit);
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return ComboFit(*combo);
  if (qobject_cast<const QDateTimeEdit*>(&widget) != nullptr) {
    // A picker draws its text in a line edit of its own.
    if (const auto* edit = widget.findChild<const QLineEdit*>()) return LineEditFit(*edit);
  }
  return std::nullopt;
}

// Widths are those the header has now, so call FitColumns first to see its effect. A tree reports
// its columns even without rows; a list view needs at least one row.
std::vector<ColumnFit> FitOfColumns(const QAbstractItemView& list) {
  std::vector<ColumnFit> columns;
  if (const auto* tree = qobject_cast<const QTreeView*>(&list)) {
    const QHeaderView* header = tree->header();
    const std::vector<int> needs = ColumnNeeds(*tree);
    for (int column = 0; column < header->count(); ++column) {
      ColumnFit fit;
      if (list.model() != nullptr && !header->isHidden())
        fit.header = list.model()->headerData(column, Qt::Horizontal).toString();
      fit.width = header->sectionSize(column);
      fit.needed = needs[static_cast<std::size_t>(column)];
      columns.push_back(fit);
    }
  } else if (qobject_cast<const QListView*>(&list) != nullptr && list.model() != nullptr &&
             list.model()->rowCount() > 0) {
    // A list view has no header, so it counts as one untitled column as wide as its viewport.
    columns.push_back({QString(), list.viewport()->width(), list.sizeHintForColumn(0)});
  }
  return columns;
}

// Bytes of 0x80 and above pass through, keeping UTF-8 intact. The cast to unsigned matters for
// this: where char is signed they would be negative and be taken for control characters.
std::string JsonString(std::string_view utf8) {
  std::string json = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

// The result starts with a comma, so the object it is appended to must already hold a field.
std::string FitJson(const QWidget& widget) {
  std::string json;
  if (std::optional<TextFit> fit = FitOfText(widget)) {
    json += ", \"fit\": {\"text\": " + JsonString(fit->text.toStdString()) +
            ", \"width\": " + std::to_string(fit->width) + ", \"height\": " + std::to_string(fit->height) +
            ", \"room\": [" + std::to_string(fit->room.width()) + ", " + std::to_string(fit->room.height()) +
            "], \"cut\": " + Bool(fit->cut) + "}";
  }
  if (const auto* list = qobject_cast<const QAbstractItemView*>(&widget)) {
    const std::vector<ColumnFit> columns = FitOfColumns(*list);
    if (!columns.empty()) {
      json += ", \"rowRoom\": " + std::to_string(list->viewport()->width()) + ", \"columns\": [";
      for (std::size_t i = 0; i < columns.size(); ++i) {
        json += std::string(i ? ", " : "") + "{\"header\": " + JsonString(columns[i].header.toStdString()) +
                ", \"width\": " + std::to_string(columns[i].width) +
                ", \"needed\": " + std::to_string(columns[i].needed) + "}";
      }
      json += "]";
    }
  }
  return json;
}

std::string WindowNotesJson(const QWidget& window) {
  std::string json = "{\"caption\": " + JsonString(window.windowTitle().toStdString()) +
                     ", \"client\": " + Rect(QRect(0, 0, window.width(), window.height())) +
                     ", \"widgets\": [";
  bool first = true;
  // The search goes through all levels, so the line edit inside an editable combo box or a date
  // picker gets an entry of its own.
  for (const QWidget* child : window.findChildren<const QWidget*>()) {
    const bool drawsText = qobject_cast<const QLabel*>(child) != nullptr ||
                           qobject_cast<const QAbstractButton*>(child) != nullptr ||
                           qobject_cast<const QLineEdit*>(child) != nullptr;
    // isVisibleTo asks whether the child would show if the window did, so the notes can be taken
    // before the window is on screen.
    if (!drawsText || !child->isVisibleTo(&window)) continue;
    // A nested child's position is relative to its parent; mapTo turns it into window coordinates.
    const QRect drawn(child->mapTo(&window, QPoint(0, 0)), child->size());
    json += std::string(first ? "" : ",") +
            "\n  {\"class\": " + JsonString(child->metaObject()->className()) +
            ", \"widget\": " + Rect(drawn) + FitJson(*child) + "}";
    first = false;
  }
  return json + "\n]}\n";
}

}  // namespace platform::dialogs::qt
