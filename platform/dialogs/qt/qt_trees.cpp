// Tree views (QTreeWidget): the view's rows in display order, each with
// its depth, become the widget's items; row numbers are that order.
#include <QTreeWidget>

#include "platform/dialogs/qt/qt_control.h"

namespace platform::dialogs::qt {
namespace {

// What decides whether the items must be built anew. Selection and expansion are left out on
// purpose of the comparison, so a change in those alone keeps the existing items.
struct TreeRowContent {
  std::u16string text;
  int image = -1;
  int level = 0;
  bool operator==(const TreeRowContent&) const = default;
};

// The QTreeWidget owns the items; items_ only points at them, with items_[i] standing for row i of
// the view synced last. Row numbers in both directions rest on that match.
class QtTreeView final : public QtControl {
 public:
  QtTreeView(const ControlView& view, QWidget* parent, ActionSink sink)
      : QtControl(view.id, std::move(sink)), tree_(new QTreeWidget(parent)) {
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    QObject::connect(tree_, &QTreeWidget::itemSelectionChanged, [this] {
      const int row = RowOf(tree_->currentItem());
      // With no current item the row is -1 and nothing is reported.
      if (row >= 0) Report(Row(Make(ActionKind::kSelect), row));
    });
    QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* item, int) {
      Report(Row(Make(ActionKind::kDoubleClick), RowOf(item)));
    });
  }
  QWidget* widget() const override { return tree_; }

  void Sync(const ControlView& view, const IconLookup& icons) override {
    Quiet quiet(*this);
    std::vector<TreeRowContent> content;
    for (const RowView& row : view.rows) {
      content.push_back({row.cells.empty() ? std::u16string() : row.cells[0], row.image, row.level});
    }
    // Compared before content_ is replaced. Equal content also means an equal row count, which
    // keeps view.rows[i] below in range for each item.
    if (content != content_) Rebuild(view, icons);
    content_ = std::move(content);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      items_[i]->setSelected(view.rows[i].selected);
      // NoUpdate moves the current item without touching the selection just set.
      if (view.rows[i].selected) tree_->setCurrentItem(items_[i], 0, QItemSelectionModel::NoUpdate);
    }
  }

  std::optional<DialogAction> Actuate(const DialogAction& action) override {
    if (action.kind != ActionKind::kSelect && action.kind != ActionKind::kDoubleClick) return std::nullopt;
    int row = action.rows.empty() ? -1 : action.rows.front();
    // A text overrides any row number, and the first exact match wins.
    if (action.byText) {
      row = -1;
      for (std::size_t i = 0; i < items_.size() && row < 0; ++i) {
        if (items_[i]->text(0) == QString::fromStdString(action.text)) row = static_cast<int>(i);
      }
    }
    if (row < 0 || static_cast<std::size_t>(row) >= items_.size() || action.rows.size() > 1)
      return std::nullopt;
    Quiet quiet(*this);
    // The answer is read back from the tree, so it names the row the widget really took.
    tree_->setCurrentItem(items_[static_cast<std::size_t>(row)]);
    return Row(Make(action.kind), RowOf(tree_->currentItem()));
  }

 private:
  static DialogAction Row(DialogAction action, int row) {
    action.rows = {row};
    return action;
  }

  int RowOf(const QTreeWidgetItem* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == item) return static_cast<int>(i);
    }
    return -1;
  }

  // Parents holds the chain of items above the next row. For levels 0, 1, 1, 0 it is cut to 0, 1,
  // 1 and 0 entries, so both middle rows hang under the first. A jump from level 0 to 2 just makes
  // a child, and negative levels count as 0.
  void Rebuild(const ControlView& view, const IconLookup& icons) {
    // This deletes the items, so the pointers in items_ must go too.
    tree_->clear();
    items_.clear();
    std::vector<QTreeWidgetItem*> parents;  // by depth
    for (const RowView& row : view.rows) {
      const auto depth = static_cast<std::size_t>(std::max(0, row.level));
      parents.resize(std::min(parents.size(), depth));
      QTreeWidgetItem* item =
          parents.empty() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(parents.back());
      item->setText(0, ToQString(row.cells.empty() ? std::u16string() : row.cells[0]));
      if (row.image >= 0 && static_cast<std::size_t>(row.image) < view.images.size()) {
        item->setIcon(0, icons(view.images[static_cast<std::size_t>(row.image)]));
      }
      items_.push_back(item);
      parents.push_back(item);
    }
    // Done only here, so a branch a person opens or closes stays that way until the content
    // changes.
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->setExpanded(view.rows[i].expanded);
  }

  QTreeWidget* tree_;
  std::vector<QTreeWidgetItem*> items_;  // in row order
  std::vector<TreeRowContent> content_;
};

}  // namespace

std::unique_ptr<QtControl> CreateQtTreeView(const ControlView& view, QWidget* parent, ActionSink sink) {
  return std::make_unique<QtTreeView>(view, parent, std::move(sink));
}

}  // namespace platform::dialogs::qt
