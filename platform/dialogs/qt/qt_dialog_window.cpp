/*
 * Keeps a QDialog and its child widgets in step with a DialogView and turns gestures into
 * DialogActions. Sync stores the view, adds and deletes widgets by control id, and places and
 * fills them; only then does it widen labels and position the filter box. Gestures leave through
 * the sink, from the controls, the filter box or Frame, which handles Enter, Esc and the close
 * box. Actions from a script come in through Actuate, which judges them by view_, the view last
 * synced. GeometryJson sets that view's rectangles beside those the widgets really have.
 */
#include "platform/dialogs/qt/qt_dialog_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

#include "platform/dialogs/control.h"
#include "platform/dialogs/geometry.h"
#include "platform/dialogs/qt/qt_text_fit.h"
#include "platform/dialogs/window.h"

namespace platform::dialogs::qt {

// The dialog's window: Enter, Esc and the close box become the transcript's
// key actions, so the framework decides what they press.
class QtDialogWindow::Frame final : public QDialog {
 public:
  Frame(QWidget* parent, QtDialogWindow& owner, ActionSink sink)
      : QDialog(parent), owner_(owner), sink_(std::move(sink)) {}

 protected:
  // Gets the keys the focused child did not consume. Enter and Esc must not reach QDialog, which
  // would click its default button or close the window by itself.
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      SendKey(Key::kEnter);
    } else if (key == Qt::Key_Escape) {
      SendKey(Key::kEscape);
    } else {
      QDialog::keyPressEvent(event);
    }
  }
  void closeEvent(QCloseEvent* event) override {
    // The window never closes on its own account: the event is refused, and the window goes when
    // its owner destroys it after the run has ended.
    event->ignore();
    // While the dialog waits on a window of its own it reads no actions:
    // the close box reaches it as a message, which it takes as Cancel.
    if (owner_.elsewhere_) {
      if (owner_.view_.window != nullptr) PostMessage(owner_.view_.window, kMsgClose, 0, 0);
      return;
    }
    SendKey(Key::kEscape);
  }

 private:
  void SendKey(Key key) {
    DialogAction action;
    action.kind = ActionKind::kKey;
    action.key = key;
    action.controlId = FocusedControl();
    // Zero means no control could stand for the key, and then nothing is sent.
    if (action.controlId != 0) sink_(action);
  }

  // The control with the keyboard focus, else the first visible one.
  std::uint32_t FocusedControl() const {
    QWidget* focus = QApplication::focusWidget();
    std::uint32_t first = 0;
    for (const ControlView& control : owner_.view_.controls) {
      QWidget* widget = owner_.ControlWidget(control.id);
      if (widget == nullptr || !control.visible) continue;
      // Focus may sit in an inner part of a composite widget, so the control that contains the
      // focus widget counts as well.
      if (focus != nullptr && (widget == focus || widget->isAncestorOf(focus))) return control.id;
      // The fallback must be enabled as well as visible. A hidden control was skipped above, so
      // with control 5 hidden, 6 disabled and 7 enabled the answer is 7.
      if (first == 0 && control.enabled) first = control.id;
    }
    return first;
  }

  QtDialogWindow& owner_;
  ActionSink sink_;
};

// The static is filled on the first call and reused after that, so fonts installed later are not
// noticed. If neither substitute face is installed, the result is a DejaVu Sans request with no
// pixel size set, left to Qt's font matching.
QFont DialogFont() {
  static const QFont font = [] {
    const QStringList families = QFontDatabase::families();
    if (families.contains(QStringLiteral("Tahoma"))) {
      QFont tahoma(QStringLiteral("Tahoma"));
      tahoma.setPixelSize(12);  // 9 points at 96 dpi
      return tahoma;
    }
    // The face and size whose average letter width and height come closest to Tahoma 9's.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    QFont nearest(QStringLiteral("DejaVu Sans"));
    double bestMiss = 1e9;
    for (const QString& face : {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
      if (!families.contains(face)) continue;
      QFont candidate(face);
      candidate.setStyleHint(QFont::SansSerif);
      for (int pixels = 8; pixels <= 14; ++pixels) {
        candidate.setPixelSize(pixels);
        const QFontMetrics metrics(candidate);
        // Average letter width as dialog base units are worked out: the advance of the 52 letters
        // over 26, plus 1, halved. An advance of 338 pixels gives 13, then 14, then 7.
        const double width = (metrics.horizontalAdvance(letters) / 26.0 + 1) / 2;
        // Width counts double. Against base units of 7 x 15, a font measuring 7.5 x 14 misses by 2
        // * 0.5 + 1 = 2. The comparison below is strict, so on a tie the earlier face and smaller
        // size win.
        const double miss =
            2 * std::abs(width - kTahoma9BaseUnits.x) + std::abs(metrics.height() - kTahoma9BaseUnits.y);
        if (miss < bestMiss) bestMiss = miss, nearest = candidate;
      }
    }
    return nearest;
  }();
  return font;
}

// Frame takes a copy of sink before sink_ moves it away. This relies on dialog_ being declared
// ahead of sink_, since members are initialised in the order of declaration.
QtDialogWindow::QtDialogWindow(const DialogView& view, QWidget* parent, ActionSink sink, bool embedded)
    : dialog_(std::make_unique<Frame>(parent, *this, sink)), sink_(std::move(sink)), view_(view) {
  dialog_->setFont(DialogFont());
  dialog_->setObjectName(QStringLiteral("dialog-%1").arg(view.templateId));
  alive_ = dialog_.get();
  if (embedded) {
    // A QDialog is a top-level window even when it has a parent; the plain widget flag makes it a
    // child that a layout can hold.
    dialog_->setWindowFlags(Qt::Widget);
  } else {
    dialog_->setModal(true);
  }
  Sync(view);
}

void QtDialogWindow::AddWidget(const ControlView& control) {
  std::unique_ptr<QtControl> widget = CreateQtControl(control, dialog_.get(), sink_);
  widget->widget()->setObjectName(QStringLiteral("control-%1").arg(control.id));
  // A group box drawn over its contents would take their clicks.
  if (control.kind == ControlKind::kGroupBox) widget->widget()->lower();
  // Qt leaves a child hidden when it is added to a parent already on screen. Sync applies the
  // view's own visibility afterwards.
  if (dialog_->isVisible()) widget->widget()->show();
  controls_.emplace(control.id, std::move(widget));
}

// Controls the dialog's code added or destroyed since the last view.
void QtDialogWindow::MatchControls(const DialogView& view) {
  for (auto it = controls_.begin(); it != controls_.end();) {
    if (view.Find(it->first) != nullptr) {
      ++it;
      continue;
    }
    // The widget has to be deleted here, because dropping the QtControl does not remove it from
    // the dialog. Its pointer comes from that entry, so the erase follows.
    delete it->second->widget();
    it = controls_.erase(it);
  }
  for (const ControlView& control : view.controls) {
    if (!controls_.contains(control.id)) AddWidget(control);
  }
}

// alive_ turns null when Qt has already deleted the dialog along with its parent. The unique_ptr
// must then let go of its pointer, or the dialog would be deleted twice.
QtDialogWindow::~QtDialogWindow() {
  controls_.clear();  // the widgets are the dialog's children; they go with it
  // An embedded page goes with its parent when that went first.
  if (alive_.isNull()) {
    (void)dialog_.release();
  } else {
    dialog_.reset();
  }
}

void QtDialogWindow::Sync(const DialogView& view) {
  view_ = view;
  dialog_->setWindowTitle(TitleQString(view.caption));
  dialog_->setFixedSize(view.client.width, view.client.height);
  // Comes before the loop so that controls new in this view have a widget to place and fill.
  MatchControls(view);
  const IconLookup icons = [module = view.module](const ImageSource& source) {
    return IconFor(source, module);
  };
  QWidget* focus = nullptr;
  for (const ControlView& control : view.controls) {
    auto found = controls_.find(control.id);
    if (found == controls_.end()) continue;
    QWidget* widget = found->second->widget();
    found->second->Place(control.rect);
    widget->setEnabled(control.enabled);
    widget->setVisible(control.visible);
    found->second->Sync(control, icons);
    if (control.focused) focus = widget;
  }
  // Runs after the loop because it measures against the other widgets' geometry, which is final
  // only once each has been placed.
  GrowCutLabels(view);
  SyncFilterBox(view);
  // Focus is left alone when the widget already has it, so a refresh in the middle of typing
  // causes no focus events.
  if (focus != nullptr && dialog_->isVisible() && !focus->hasFocus()) focus->setFocus(Qt::OtherFocusReason);
}

namespace {

QRect RectOf(const PixelRect& rect) { return QRect(rect.left, rect.top, rect.width, rect.height); }

// Rectangles that only touch do not overlap: one covering x 0 to 9 and one starting at x 10 have
// no common pixel.
bool Overlap(const QRect& a, const QRect& b) { return a.intersected(b).isValid(); }

}  // namespace

// The template sizes a label for the system's face; where ours is a little
// wider, a label takes what it needs of the free room beside or below it.
void QtDialogWindow::GrowCutLabels(const DialogView& view) {
  const QRect client(0, 0, view.client.width, view.client.height);
  for (const ControlView& control : view.controls) {
    auto* label = control.kind == ControlKind::kLabel && control.visible
                      ? qobject_cast<QLabel*>(ControlWidget(control.id))
                      : nullptr;
    if (label == nullptr) continue;
    const QRect placed = RectOf(control.rect);
    // Sizes are tried in the order given and the first that fits is taken. If none fits, the label
    // keeps the place the view gave it.
    for (const QSize& size : RoomsToShowWhole(*label)) {
      const QRect grown(placed.topLeft(), size);
      auto crowds = [&](const ControlView& other) {
        if (other.id == control.id || !other.visible) return false;
        QWidget* widget = ControlWidget(other.id);
        // Compares with the widget as it is now, so a label grown earlier in this pass counts at
        // its new size. Controls that the template already overlaps with this label do not block
        // it.
        return widget != nullptr && Overlap(grown, widget->geometry()) &&
               !Overlap(placed, RectOf(other.rect));
      };
      if (!client.contains(grown) || std::any_of(view.controls.begin(), view.controls.end(), crowds))
        continue;
      label->setGeometry(grown);
      break;
    }
  }
}

namespace {

const ControlView* FilterableList(const DialogView& view) {
  for (const ControlView& control : view.controls) {
    if (control.filterable) return &control;
  }
  return nullptr;
}

}  // namespace

void QtDialogWindow::SyncFilterBox(const DialogView& view) {
  const ControlView* list = FilterableList(view);
  if (list == nullptr) {
    // The box is hidden and not deleted, so it can be shown again when a later view has a
    // filterable list.
    if (filterBox_ != nullptr) filterBox_->hide();
    return;
  }
  if (filterBox_ == nullptr) {
    filterBox_ = new QLineEdit(dialog_.get());
    filterBox_->setObjectName(QStringLiteral("filter-%1").arg(list->id));
    filterBox_->setPlaceholderText(QStringLiteral("Filter"));
    filterBox_->setClearButtonEnabled(true);
    QObject::connect(filterBox_, &QLineEdit::textChanged, [this](const QString& text) {
      // textChanged also fires for setText. Without this check, showing the view's filter would be
      // reported as something the person typed.
      if (syncingFilter_) return;
      DialogAction action;
      action.kind = ActionKind::kFilter;
      action.text = text.toStdString();
      sink_(action);
    });
  }
  // Just above the list over its right third: the list keeps the place its
  // template gives it, and a label above it sits on the left.
  const int height = filterBox_->sizeHint().height();
  const PixelRect& rect = list->rect;
  // For a list at left 10 and 300 wide the box is 100 wide and starts at 210. A list 180 wide
  // would give 60, so the minimum of 80 applies. The top is held at 0 for a list too close to the
  // upper edge.
  const int width = std::max(rect.width / 3, 80);
  filterBox_->setGeometry(rect.left + rect.width - width, std::max(0, rect.top - height - 2), width, height);
  filterBox_->setEnabled(list->enabled);
  filterBox_->setVisible(list->visible);
  filterBox_->raise();
  // Equal text is not set again, because setText would move the cursor to the end while someone is
  // typing in the middle.
  if (filterBox_->text() != ToQString(list->filter)) {
    syncingFilter_ = true;
    filterBox_->setText(ToQString(list->filter));
    syncingFilter_ = false;
  }
}

std::optional<DialogAction> QtDialogWindow::ActuateFilter(const DialogAction& action) {
  const ControlView* list = FilterableList(view_);
  // Returning nothing leaves the action to the dialog as it was given.
  if (list == nullptr || filterBox_ == nullptr || !list->visible || !list->enabled) return std::nullopt;
  // The flag keeps the sink quiet: this action goes back as the return value, and reporting it too
  // would deliver it twice.
  syncingFilter_ = true;
  filterBox_->setText(QString::fromStdString(action.text));
  syncingFilter_ = false;
  return action;
}

std::optional<DialogAction> QtDialogWindow::Actuate(const DialogAction& action) {
  if (action.kind == ActionKind::kFilter) return ActuateFilter(action);
  // A control's id wins over a page item with the same number; the browser is tried only when no
  // control matches. With no control 3 in the view, "click 3" goes to the visible browser. A
  // cancel that matches no control ends with nothing returned.
  const ControlView* control = view_.Find(action.controlId);
  // A web page's items are numbered from 1 and are not controls.
  if (control == nullptr && action.kind != ActionKind::kCancel) control = VisibleBrowser();
  if (control == nullptr) return std::nullopt;
  auto found = controls_.find(control->id);
  if (found == controls_.end() || !control->visible || !control->enabled) return std::nullopt;
  if (control->kind == ControlKind::kBrowser && control->id != action.controlId)
    return found->second->Actuate(action);
  // Only the focus moves in the window. Returning nothing hands the key or focus action on to the
  // dialog, which decides what it does.
  if (action.kind == ActionKind::kFocus || action.kind == ActionKind::kKey) {
    found->second->widget()->setFocus(Qt::OtherFocusReason);
    return std::nullopt;
  }
  return found->second->Actuate(action);
}

// Returns the first visible browser in view order, enabled or not; Actuate checks the enabled
// state itself.
const ControlView* QtDialogWindow::VisibleBrowser() const {
  for (const ControlView& control : view_.controls) {
    if (control.kind == ControlKind::kBrowser && control.visible) return &control;
  }
  return nullptr;
}

void QtDialogWindow::SetElsewhere(bool elsewhere) {
  // closeEvent reads this flag to choose between posting a close message and sending Esc.
  elsewhere_ = elsewhere;
  for (auto& [id, control] : controls_) control->SetElsewhere(elsewhere);
}

QDialog* QtDialogWindow::window() const { return dialog_.get(); }

QWidget* QtDialogWindow::ControlWidget(std::uint32_t id) const {
  auto found = controls_.find(id);
  return found != controls_.end() ? found->second->widget() : nullptr;
}

QImage QtDialogWindow::Grab() const { return dialog_->grab().toImage(); }

namespace {

// A web page's items as the widgets that draw them; a password's text never.
std::string PageItemsJson(const QWidget& control) {
  QList<QWidget*> items =
      control.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^page-item-\\d+$")));
  // With no items the control's JSON gets neither "items" nor "elsewhere".
  if (items.isEmpty()) return {};
  const bool elsewhere = control.findChild<QWidget*>(QStringLiteral("page-elsewhere")) != nullptr;
  std::sort(items.begin(), items.end(), [](const QWidget* a, const QWidget* b) {
    // The prefix "page-item-" is 10 characters long, so the rest is the number. Comparing numbers
    // puts item 2 before item 10, which comparing names would not.
    return a->objectName().mid(10).toInt() < b->objectName().mid(10).toInt();
  });
  std::string json = ", \"items\": [";
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QWidget* item = items[i];
    // Turns the item's place into the dialog's coordinates, like the control rectangles: an item
    // at (5, 8) in a control at (20, 40) is written as (25, 48).
    const QRect drawn(item->mapTo(&control, QPoint(0, 0)) + control.pos(), item->size());
    const std::string place = ", \"rect\": [" + std::to_string(drawn.x()) + ", " + std::to_string(drawn.y()) +
                              ", " + std::to_string(drawn.width()) + ", " + std::to_string(drawn.height()) +
                              "]" + FitJson(*item);
    std::string text;
    if (const auto* edit = qobject_cast<const QLineEdit*>(item)) {
      // Any echo mode other than Normal leaves the text empty, and the item is marked as a
      // password.
      text = edit->echoMode() == QLineEdit::Normal ? edit->text().toStdString() : "";
      json += std::string(i ? ", " : "") + "{\"name\": \"" + item->objectName().toStdString() +
              "\", \"widget\": \"edit\", \"password\": " +
              (edit->echoMode() == QLineEdit::Normal ? "false" : "true") + ", \"text\": " + JsonString(text) +
              ", \"enabled\": " + (item->isEnabled() ? "true" : "false") + place + "}";
    } else if (const auto* button = qobject_cast<const QPushButton*>(item)) {
      json += std::string(i ? ", " : "") + "{\"name\": \"" + item->objectName().toStdString() +
              "\", \"widget\": \"button\", \"text\": " + JsonString(button->text().toStdString()) +
              ", \"enabled\": " + (item->isEnabled() ? "true" : "false") + place + "}";
    }
  }
  return json + "], \"elsewhere\": " + (elsewhere ? "true" : "false");
}

std::string ClosedHeightsJson() {
  return "{\"combo\": " + std::to_string(ClosedComboHeight(true)) +
         ", \"dropdown\": " + std::to_string(ClosedComboHeight(false)) + "}";
}

}  // namespace

std::string QtDialogWindow::GeometryJson() const {
  auto rect = [](int left, int top, int width, int height) {
    return "[" + std::to_string(left) + ", " + std::to_string(top) + ", " + std::to_string(width) + ", " +
           std::to_string(height) + "]";
  };
  std::string json = "{\"template\": " + std::to_string(view_.templateId) +
                     ", \"caption\": " + JsonString(dialog_->windowTitle().toStdString()) +
                     ", \"window\": " + (dialog_->isWindow() ? "true" : "false") +
                     ", \"client\": " + rect(0, 0, dialog_->width(), dialog_->height()) +
                     ", \"closedHeights\": " + ClosedHeightsJson() + ", \"controls\": [";
  bool first = true;
  // "view" is the rectangle asked for and "widget" the one in use, so a label that GrowCutLabels
  // widened shows a difference. Visibility is read from the widget and is therefore false for all
  // controls while the dialog is hidden.
  for (const ControlView& control : view_.controls) {
    auto found = controls_.find(control.id);
    if (found == controls_.end()) continue;
    QWidget* widget = found->second->widget();
    const QRect drawn = widget->geometry();
    json +=
        std::string(first ? "" : ",") + "\n  {\"id\": " + std::to_string(control.id) + ", \"kind\": \"" +
        ControlKindName(control.kind) + "\", \"visible\": " + (widget->isVisible() ? "true" : "false") +
        ", \"view\": " + rect(control.rect.left, control.rect.top, control.rect.width, control.rect.height) +
        ", \"widget\": " + rect(drawn.x(), drawn.y(), drawn.width(), drawn.height()) + FitJson(*widget) +
        found->second->NotesJson() + PageItemsJson(*widget) + "}";
    first = false;
  }
  json += "\n], \"extras\": [";
  // Widgets of the window's own that no control stands for.
  if (filterBox_ != nullptr) {
    const QRect box = filterBox_->geometry();
    json += "{\"name\": " + JsonString(filterBox_->objectName().toStdString()) +
            ", \"visible\": " + (filterBox_->isVisible() ? "true" : "false") +
            ", \"widget\": " + rect(box.x(), box.y(), box.width(), box.height()) + "}";
  }
  return json + "]}\n";
}

}  // namespace platform::dialogs::qt
