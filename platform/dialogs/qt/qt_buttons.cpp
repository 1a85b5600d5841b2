// Push buttons, check boxes and radio buttons.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/dialogs/qt/qt_control.h"

namespace platform::dialogs::qt {
namespace {

class QtPushButton final : public QtControl {
 public:
  QtPushButton(const ControlView& view, QWidget* parent, ActionSink sink)
      : QtControl(view.id, std::move(sink)), button_(new QPushButton(parent)) {
    // Enter is the dialog's to route, as the framework decides the default.
    button_->setAutoDefault(false);
    // Inside Sync and Actuate the Quiet guard makes Report drop this, so only a person's click
    // goes to the sink.
    QObject::connect(button_, &QPushButton::clicked, [this] { Report(Make(ActionKind::kClick)); });
  }
  QWidget* widget() const override { return button_; }
  void Sync(const ControlView& view, const IconLookup&) override {
    Quiet quiet(*this);
    button_->setText(MnemonicText(view.text));
    button_->setDefault(view.isDefault);
  }
  std::optional<DialogAction> Actuate(const DialogAction& action) override {
    if (action.kind != ActionKind::kClick) return std::nullopt;
    // click() emits clicked at once, so without the guard a scripted click would also be reported
    // to the sink as a person's and arrive twice.
    Quiet quiet(*this);
    button_->click();
    return Make(ActionKind::kClick);
  }

 private:
  QPushButton* button_;
};

// Check boxes and radio buttons: the framework owns the check marks (radio
// groups included), so a click is reported and the view puts the marks back.
template <class Box>
class QtCheckable final : public QtControl {
 public:
  QtCheckable(const ControlView& view, QWidget* parent, ActionSink sink)
      : QtControl(view.id, std::move(sink)), box_(new Box(parent)) {
    // Qt would otherwise uncheck sibling radio buttons by itself, and setChecked(false) could not
    // clear the checked one, so marks set by Sync would not hold.
    if constexpr (std::is_same_v<Box, QRadioButton>) box_->setAutoExclusive(false);
    QObject::connect(box_, &Box::clicked, [this] { Report(Make(ActionKind::kClick)); });
  }
  QWidget* widget() const override { return box_; }
  void Sync(const ControlView& view, const IconLookup&) override {
    Quiet quiet(*this);
    box_->setText(MnemonicText(view.text));
    // A view with no check state shows as unchecked.
    box_->setChecked(view.checked.value_or(false));
  }
  std::optional<DialogAction> Actuate(const DialogAction& action) override {
    Quiet quiet(*this);
    switch (action.kind) {
      case ActionKind::kClick:
        // click() flips a check box at once; the action returned is still a plain click, and the
        // next Sync sets the mark from the view.
        box_->click();
        return Make(ActionKind::kClick);
      case ActionKind::kCheck:
      case ActionKind::kUncheck:
        // setChecked emits toggled but not clicked, and the answer is read back from the box, so
        // it names the state the widget really holds.
        box_->setChecked(action.kind == ActionKind::kCheck);
        return Make(box_->isChecked() ? ActionKind::kCheck : ActionKind::kUncheck);
      default:
        return std::nullopt;
    }
  }

 private:
  Box* box_;
};

}  // namespace

std::unique_ptr<QtControl> CreateQtButton(const ControlView& view, QWidget* parent, ActionSink sink) {
  switch (view.kind) {
    case ControlKind::kCheckBox:
      return std::make_unique<QtCheckable<QCheckBox>>(view, parent, std::move(sink));
    case ControlKind::kRadioButton:
      return std::make_unique<QtCheckable<QRadioButton>>(view, parent, std::move(sink));
    // Every kind but the two above becomes a push button.
    default:
      return std::make_unique<QtPushButton>(view, parent, std::move(sink));
  }
}

}  // namespace platform::dialogs::qt
