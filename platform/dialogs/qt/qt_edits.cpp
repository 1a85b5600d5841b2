// Edit boxes: one line (QLineEdit, passwords hidden) or several
// (QPlainTextEdit). Every change a person types is reported as "set".
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/dialogs/qt/qt_control.h"
#include "platform/dialogs/text_convert.h"

namespace platform::dialogs::qt {
namespace {

// Takes the action by value, fills in the text as UTF-8 and hands it back, so a typed change and a
// scripted one are built the same way.
DialogAction SetAction(DialogAction action, const QString& text) {
  action.text = Utf8FromUtf16(ToU16(text));
  return action;
}

class QtLineEdit final : public QtControl {
 public:
  QtLineEdit(const ControlView& view, QWidget* parent, ActionSink sink)
      : QtControl(view.id, std::move(sink)), edit_(new QLineEdit(parent)) {
    if (view.password) edit_->setEchoMode(QLineEdit::Password);
    // textEdited fires only for a person's edits, not for setText.
    QObject::connect(edit_, &QLineEdit::textEdited,
                     [this](const QString& text) { Report(SetAction(Make(ActionKind::kSet), text)); });
  }
  QWidget* widget() const override { return edit_; }
  void Sync(const ControlView& view, const IconLookup&) override {
    Quiet quiet(*this);
    // Set before the password check, so a password box still follows the view's read-only state.
    edit_->setReadOnly(view.readOnly);
    // A password's view never carries the text; the widget keeps what was typed.
    if (view.password) return;
    const QString text = WidgetText(view.text);
    // Typed text comes back in the next view. Setting it again would send the cursor to the end
    // and clear the undo history.
    if (edit_->text() == text) return;
    edit_->setText(text);
    // A shown value too long for the box is read from its start, as the system's edits show it.
    if (view.readOnly) edit_->setCursorPosition(0);
  }
  std::optional<DialogAction> Actuate(const DialogAction& action) override {
    if (action.kind != ActionKind::kSet) return std::nullopt;
    Quiet quiet(*this);
    edit_->setText(QString::fromStdString(action.text));
    // Reads the text back from the widget, so the dialog gets what the box now holds and not what
    // was asked for.
    return SetAction(Make(ActionKind::kSet), edit_->text());
  }

 private:
  // Owned by its Qt parent; this class does not delete it.
  QLineEdit* edit_;
};

class QtTextEdit final : public QtControl {
 public:
  QtTextEdit(const ControlView& view, QWidget* parent, ActionSink sink)
      : QtControl(view.id, std::move(sink)), edit_(new QPlainTextEdit(parent)) {
    // Unlike textEdited, textChanged also fires when code calls setPlainText, so Sync and Actuate
    // reach this lambda too; each holds a Quiet while it writes.
    QObject::connect(edit_, &QPlainTextEdit::textChanged,
                     [this] { Report(SetAction(Make(ActionKind::kSet), edit_->toPlainText())); });
  }
  QWidget* widget() const override { return edit_; }
  void Sync(const ControlView& view, const IconLookup&) override {
    Quiet quiet(*this);
    edit_->setReadOnly(view.readOnly);
    const QString text = WidgetText(view.text);
    // setPlainText resets the cursor and the undo history, so it is called only for a real
    // difference.
    if (edit_->toPlainText() != text) edit_->setPlainText(text);
  }
  std::optional<DialogAction> Actuate(const DialogAction& action) override {
    if (action.kind != ActionKind::kSet) return std::nullopt;
    Quiet quiet(*this);
    edit_->setPlainText(QString::fromStdString(action.text));
    return SetAction(Make(ActionKind::kSet), edit_->toPlainText());
  }

 private:
  QPlainTextEdit* edit_;
};

}  // namespace

// The choice is made once, when the widget is created. A later view with the same control id is
// synced into the same widget.
std::unique_ptr<QtControl> CreateQtEdit(const ControlView& view, QWidget* parent, ActionSink sink) {
  if (view.multiLine) return std::make_unique<QtTextEdit>(view, parent, std::move(sink));
  return std::make_unique<QtLineEdit>(view, parent, std::move(sink));
}

}  // namespace platform::dialogs::qt
