// Date and time pickers (QDateEdit, QTimeEdit). The picker's text is the
// framework's; the widget shows it in the same short-date and standard
// time formats and reports a person's change as the text it shows.
#include <QDateEdit>
#include <QTimeEdit>

#include "platform/dialogs/qt/qt_control.h"
#include "platform/dialogs/text_convert.h"

namespace platform::dialogs::qt {
namespace {

// "M/d/yyyy" and "h:mm:ss tt", the formats the framework shows.
const QString kDateFormat = QStringLiteral("M/d/yyyy");
const QString kTimeFormat = QStringLiteral("h:mm:ss AP");

class QtPicker final : public QtControl {
 public:
  QtPicker(const ControlView& view, QWidget* parent, ActionSink sink)
      : QtControl(view.id, std::move(sink)), isTime_(view.kind == ControlKind::kTimePicker) {
    if (isTime_) {
      edit_ = new QTimeEdit(parent);
    } else {
      auto* date = new QDateEdit(parent);
      date->setCalendarPopup(true);
      edit_ = date;
    }
    edit_->setDisplayFormat(isTime_ ? kTimeFormat : kDateFormat);
    QObject::connect(edit_, &QDateTimeEdit::editingFinished, [this] { ReportChange(); });
    QObject::connect(edit_, &QDateTimeEdit::dateChanged, [this] {
      if (!isTime_ && !edit_->hasFocus()) ReportChange();  // chosen on the calendar
    });
  }
  QWidget* widget() const override { return edit_; }

  void Sync(const ControlView& view, const IconLookup&) override {
    Quiet quiet(*this);
    const QString text = ToQString(view.text);
    shown_ = text;
    if (isTime_) {
      const QTime time = QTime::fromString(text, kTimeFormat);
      if (time.isValid()) edit_->setTime(time);
    } else {
      const QDate date = QDate::fromString(text, kDateFormat);
      if (date.isValid()) edit_->setDate(date);
    }
  }

  std::optional<DialogAction> Actuate(const DialogAction& action) override {
    if (action.kind != ActionKind::kSet) return std::nullopt;
    const QString text = QString::fromStdString(action.text);
    Quiet quiet(*this);
    if (isTime_) {
      const QTime time = QTime::fromString(text, kTimeFormat);
      if (!time.isValid()) return std::nullopt;  // the framework reads more forms than the widget
      edit_->setTime(time);
    } else {
      const QDate date = QDate::fromString(text, kDateFormat);
      if (!date.isValid()) return std::nullopt;
      edit_->setDate(date);
    }
    return Shown();
  }

 private:
  // Leaving the picker unchanged is no action.
  void ReportChange() {
    if (edit_->text() != shown_) Report(Shown());
  }
  DialogAction Shown() const {
    DialogAction action = Make(ActionKind::kSet);
    action.text = Utf8FromUtf16(ToU16(edit_->text()));
    return action;
  }

  bool isTime_;
  QDateTimeEdit* edit_ = nullptr;
  QString shown_;
};

}  // namespace

std::unique_ptr<QtControl> CreateQtPicker(const ControlView& view, QWidget* parent, ActionSink sink) {
  return std::make_unique<QtPicker>(view, parent, std::move(sink));
}

}  // namespace platform::dialogs::qt
