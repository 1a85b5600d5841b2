// Combo boxes and drop-down lists (QComboBox), list boxes (QListWidget)
// and report-mode list views with columns, check boxes and images
// (QTreeWidget without a root).
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <map>

#include "platform/dialogs/qt/qt_control.h"
#include "platform/dialogs/qt/qt_dialog_window.h"
#include "platform/dialogs/qt/qt_text_fit.h"
#include "platform/dialogs/text_convert.h"

namespace platform::dialogs::qt {
namespace {

// Gives one text per row, with an empty string for a row that has no cells. Skipping such a row
// would shift the later entries, and widget indexes are used directly as indexes into view.rows.
std::vector<std::u16string> FirstCells(const ControlView& view) {
  std::vector<std::u16string> texts;
  for (const RowView& row : view.rows) texts.push_back(row.cells.empty() ? std::u16string() : row.cells[0]);
  return texts;
}

// The first selected row wins: with rows 1 and 3 selected the result is 1. Without a selection it
// is -1, which QComboBox takes as "no current entry".
int SelectedRow(const ControlView& view) {
  for (std::size_t i = 0; i < view.rows.size(); ++i) {
    if (view.rows[i].selected) return static_cast<int>(i);
  }
  return -1;
}

DialogAction WithRows(DialogAction action, std::vector<int> rows) {
  action.rows = std::move(rows);
  return action;
}

// A template gives a combo the height of its dropped-down list: closed,
// it is as tall as the style draws an edit, and its list drops below it
// as tall as the template says (no taller than its rows).
class DropDown final : public QComboBox {
 public:
  explicit DropDown(QWidget* parent) : QComboBox(parent) {}

  void SetListHeight(int height) { listHeight_ = height; }
  int listHeight() const { return listHeight_; }

  void showPopup() override {
    setMaxVisibleItems(std::max(1, count()));
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (popup == window() || listHeight_ <= 0) return;
    const int natural = popup->height();
    const int rowHeight = std::max(1, view()->sizeHintForRow(0));
    const int chrome = natural - view()->viewport()->height();
    const int height = std::min(natural, std::max(listHeight_, rowHeight + chrome));
    popup->setGeometry(QRect(mapToGlobal(QPoint(0, this->height())), QSize(popup->width(), height)));
  }

 private:
  int listHeight_ = 0;
};

}  // namespace

int ClosedComboHeight(bool editable) {
  static const auto heights = [] {
    QComboBox combo;
    combo.setFont(DialogFont());
    const int plain = combo.sizeHint().height();
    combo.setEditable(true);
    return std::pair{plain, combo.sizeHint().height()};
  }();
  return editable ? heights.second : heights.first;
}

namespace {

class QtComboBox final : public QtControl {
 public:
  QtComboBox(const ControlView& view, QWidget* parent, ActionSink sink)
      : QtControl(view.id, std::move(sink)), combo_(new DropDown(parent)) {
    combo_->setEditable(view.kind == ControlKind::kComboBox);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(combo_, &QComboBox::activated,
                     [this](int row) { Report(WithRows(Make(ActionKind::kSelect), {row})); });
    if (QLineEdit* edit = combo_->lineEdit()) {
      QObject::connect(edit, &QLineEdit::textEdited, [this](const QString& text) {
        DialogAction action = Make(ActionKind::kSet);
        action.text = Utf8FromUtf16(ToU16(text));
        Report(action);
      });
    }
  }
  QWidget* widget() const override { return combo_; }
  void Place(const PixelRect& rect) override {
    combo_->setGeometry(rect.left, rect.top, rect.width, ClosedComboHeight(combo_->isEditable()));
    combo_->SetListHeight(rect.height);
  }
  std::string NotesJson() const override {
    const QRect closed = combo_->geometry();
    return ", \"list\": [" + std::to_string(closed.x()) + ", " + std::to_string(closed.bottom() + 1) + ", " +
           std::to_string(closed.width()) + ", " + std::to_string(combo_->listHeight()) + "]";
  }
  void Sync(const ControlView& view, const IconLookup&) override {
    Quiet quiet(*this);
    const std::vector<std::u16string> entries = FirstCells(view);
    if (entries != entries_) {
      combo_->clear();
      for (const auto& entry : entries) combo_->addItem(ToQString(entry));
      entries_ = entries;
    }
    combo_->setCurrentIndex(SelectedRow(view));
    if (combo_->isEditable() && combo_->currentText() != ToQString(view.text)) {
      combo_->setEditText(ToQString(view.text));
    }
  }
  std::optional<DialogAction> Actuate(const DialogAction& action) override {
    Quiet quiet(*this);
    if (action.kind == ActionKind::kSet && combo_->isEditable()) {
      combo_->setEditText(QString::fromStdString(action.text));
      DialogAction taken = Make(ActionKind::kSet);
      taken.text = Utf8FromUtf16(ToU16(combo_->currentText()));
      return taken;
    }
    if (action.kind != ActionKind::kSelect) return std::nullopt;
    const int row = action.byText
                        ? combo_->findText(QString::fromStdString(action.text), Qt::MatchFixedString)
                    : action.rows.size() == 1 ? action.rows.front()
                                              : -1;
    if (row < 0 || row >= combo_->count()) return std::nullopt;
    combo_->setCurrentIndex(row);
    return WithRows(Make(ActionKind::kSelect), {combo_->currentIndex()});
  }

 private:
  DropDown* combo_;
  std::vector<std::u16string> entries_;
};

class QtListBox final : public QtControl {
 public:
  QtListBox(const ControlView& view, QWidget* parent, ActionSink sink)
      : QtControl(view.id, std::move(sink)), list_(new QListWidget(parent)) {
    QObject::connect(list_, &QListWidget::itemSelectionChanged, [this] {
      // A list with no current row has nothing to name, so no action is sent.
      if (list_->currentRow() >= 0) Report(WithRows(Make(ActionKind::kSelect), {list_->currentRow()}));
    });
    QObject::connect(list_, &QListWidget::itemDoubleClicked, [this](QListWidgetItem* item) {
      Report(WithRows(Make(ActionKind::kDoubleClick), {list_->row(item)}));
    });
  }
  QWidget* widget() const override { return list_; }
  void Sync(const ControlView& view, const IconLookup&) override {
    Quiet quiet(*this);
    const std::vector<std::u16string> entries = FirstCells(view);
    if (entries != entries_) {
      list_->clear();
      for (const auto& entry : entries) list_->addItem(ToQString(entry));
      entries_ = entries;
    }
    // Indexing view.rows by widget row is valid because FirstCells yields one entry per row and
    // the list was just rebuilt if those entries differed, so both counts are equal.
    for (int row = 0; row < list_->count(); ++row) {
      list_->item(row)->setSelected(view.rows[static_cast<std::size_t>(row)].selected);
    }
  }
  std::optional<DialogAction> Actuate(const DialogAction& action) override {
    // Only a select of exactly one row given by index is carried out here; selection by text and
    // double clicks return nothing.
    if (action.kind != ActionKind::kSelect || action.byText || action.rows.size() != 1) return std::nullopt;
    const int row = action.rows.front();
    if (row < 0 || row >= list_->count()) return std::nullopt;
    Quiet quiet(*this);
    list_->setCurrentRow(row);
    return WithRows(Make(ActionKind::kSelect), {list_->currentRow()});
  }

 private:
  QListWidget* list_;
  std::vector<std::u16string> entries_;
};

// The rows' texts and images, which decide whether the rows are rebuilt.
struct RowContent {
  std::vector<std::u16string> cells;
  int image = -1;
  // Records only whether the row has a check box, not whether it is ticked, so ticking does not
  // rebuild the list. Gaining or losing the box does, because a new item has no box until
  // setCheckState is called on it.
  bool checkable = false;
  bool operator==(const RowContent&) const = default;
};

class QtListView final : public QtControl {
 public:
  QtListView(const ControlView& view, QWidget* parent, ActionSink sink)
      : QtControl(view.id, std::move(sink)), list_(new QTreeWidget(parent)) {
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHeaderHidden(view.columns.empty());
    QObject::connect(list_, &QTreeWidget::itemSelectionChanged, [this] {
      std::vector<int> rows = SelectedRows();
      // Clearing the selection is not reported as an action.
      if (!rows.empty()) Report(WithRows(Make(ActionKind::kSelect), rows));
    });
    // itemChanged fires for every change of item data, including the texts, icons and check states
    // Sync writes, so Sync and Actuate work under a Quiet guard. The check box sits in column 0.
    QObject::connect(list_, &QTreeWidget::itemChanged, [this](QTreeWidgetItem* item, int column) {
      if (column == 0) Report(WithRows(Make(ActionKind::kToggle), {list_->indexOfTopLevelItem(item)}));
    });
    QObject::connect(list_, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* item, int) {
      Report(WithRows(Make(ActionKind::kDoubleClick), {list_->indexOfTopLevelItem(item)}));
    });
  }
  QWidget* widget() const override { return list_; }

  void Place(const PixelRect& rect) override {
    const QSize before = list_->size();
    list_->setGeometry(rect.left, rect.top, rect.width, rect.height);
    if (list_->size() != before) FitColumns(*list_);
  }

  void Sync(const ControlView& view, const IconLookup& icons) override {
    Quiet quiet(*this);
    bool changed = false;
    if (view.columns != columns_) {
      QStringList headers;
      for (const auto& column : view.columns) headers << ToQString(column);
      list_->setColumnCount(std::max<int>(1, static_cast<int>(view.columns.size())));
      list_->setHeaderLabels(headers);
      list_->setHeaderHidden(view.columns.empty());
      columns_ = view.columns;
      changed = true;
    }
    if (!ShowsRows(view.rows)) {
      std::vector<RowContent> content;
      content.reserve(view.rows.size());
      for (const RowView& row : view.rows) content.push_back({row.cells, row.image, row.checked.has_value()});
      list_->clear();
      // Rows are made apart and put in at once, each image's icon looked up
      // once: an item in the list tells it of every change.
      QList<QTreeWidgetItem*> items;
      items.reserve(static_cast<qsizetype>(view.rows.size()));
      std::map<int, QIcon> iconOfImage;
      for (const RowView& row : view.rows) {
        auto* item = new QTreeWidgetItem;
        for (std::size_t cell = 0; cell < row.cells.size(); ++cell) {
          item->setText(static_cast<int>(cell), ToQString(row.cells[cell]));
        }
        if (row.image >= 0 && static_cast<std::size_t>(row.image) < view.images.size()) {
          auto [icon, fresh] = iconOfImage.try_emplace(row.image);
          if (fresh) icon->second = icons(view.images[static_cast<std::size_t>(row.image)]);
          item->setIcon(0, icon->second);
        }
        items.push_back(item);
      }
      list_->addTopLevelItems(items);
      content_ = std::move(content);
      changed = true;
    }
    // Checks and images take room in the first column: set them before measuring.
    SyncStates(view);
    if (changed) FitColumns(*list_);
  }

  std::optional<DialogAction> Actuate(const DialogAction& action) override {
    Quiet quiet(*this);
    const int count = list_->topLevelItemCount();
    auto inRange = [count](int row) { return row >= 0 && row < count; };
    switch (action.kind) {
      case ActionKind::kSelect: {
        const std::vector<int> rows = action.byText ? RowsNamed(action.text) : action.rows;
        if (rows.empty()) return std::nullopt;
        // Every row is checked before the selection is touched, so a declined action leaves the
        // list as it was.
        for (int row : rows) {
          if (!inRange(row)) return std::nullopt;
        }
        list_->clearSelection();
        for (int row : rows) list_->topLevelItem(row)->setSelected(true);
        // NoUpdate moves only the current item. Without it, selecting rows 1 and 3 would end with
        // row 1 alone selected.
        list_->setCurrentItem(list_->topLevelItem(rows.front()), 0, QItemSelectionModel::NoUpdate);
        // The answer lists rows from top to bottom whatever order was asked for: a request for 3
        // and 1 returns 1 and 3.
        return WithRows(Make(ActionKind::kSelect), SelectedRows());
      }
      case ActionKind::kDoubleClick: {
        const std::vector<int> rows = action.byText ? RowsNamed(action.text) : action.rows;
        if (rows.empty() || !inRange(rows.front())) return std::nullopt;
        // Here the selection follows the current item, as it would under a real double click. Only
        // the first row given is used.
        list_->setCurrentItem(list_->topLevelItem(rows.front()));
        return WithRows(Make(ActionKind::kDoubleClick), {rows.front()});
      }
      case ActionKind::kToggle: {
        const int row = action.rows.front();
        if (!inRange(row)) return std::nullopt;
        QTreeWidgetItem* item = list_->topLevelItem(row);
        // An item without check state data has no box; setCheckState would create one, so the
        // toggle is declined.
        if (item->data(0, Qt::CheckStateRole).isNull()) return std::nullopt;
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return WithRows(Make(ActionKind::kToggle), {row});
      }
      default:
        return std::nullopt;
    }
  }

 private:
  // Whether the widget's rows have `rows`' texts and images already; read
  // in place, so that a sync of a long list copies nothing.
  bool ShowsRows(const std::vector<RowView>& rows) const {
    if (rows.size() != content_.size()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const RowContent& shown = content_[i];
      if (rows[i].image != shown.image || rows[i].checked.has_value() != shown.checkable ||
          rows[i].cells != shown.cells)
        return false;
    }
    return true;
  }

  // Only what changed is set: each change goes through the selection or
  // the item model, and a tick would be reported (quietly) with a search
  // for its row.
  void SyncStates(const ControlView& view) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      const RowView& row = view.rows[static_cast<std::size_t>(i)];
      QTreeWidgetItem* item = list_->topLevelItem(i);
      if (item->isSelected() != row.selected) item->setSelected(row.selected);
      if (!row.checked) continue;
      const Qt::CheckState state = *row.checked ? Qt::Checked : Qt::Unchecked;
      if (item->data(0, Qt::CheckStateRole).isNull() || item->checkState(0) != state) {
        const QSignalBlocker quietList(list_);
        item->setCheckState(0, state);
      }
    }
  }

  // The first row whose first cell is `text`, as a one-row list.
  std::vector<int> RowsNamed(const std::string& text) const {
    const QString wanted = QString::fromStdString(text);
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      // Exact and case-sensitive, unlike the combo box's lookup. No match yields an empty list,
      // which both callers decline.
      if (list_->topLevelItem(i)->text(0) == wanted) return {i};
    }
    return {};
  }

  // Walks the rows in order so that the result is ascending; selectedItems() promises no order.
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      if (list_->topLevelItem(i)->isSelected()) rows.push_back(i);
    }
    return rows;
  }

  QTreeWidget* list_;
  std::vector<std::u16string> columns_;
  std::vector<RowContent> content_;
};

}  // namespace

// Serves both combo kinds; the constructor makes the box editable only for kComboBox.
std::unique_ptr<QtControl> CreateQtCombo(const ControlView& view, QWidget* parent, ActionSink sink) {
  return std::make_unique<QtComboBox>(view, parent, std::move(sink));
}

std::unique_ptr<QtControl> CreateQtListBox(const ControlView& view, QWidget* parent, ActionSink sink) {
  return std::make_unique<QtListBox>(view, parent, std::move(sink));
}

std::unique_ptr<QtControl> CreateQtListView(const ControlView& view, QWidget* parent, ActionSink sink) {
  return std::make_unique<QtListView>(view, parent, std::move(sink));
}

}  // namespace platform::dialogs::qt
