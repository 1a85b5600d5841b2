/*
 * Keeps one full date and time per control and shows it through FormatDateTime. User text is
 * parsed against the held value, and the returned string is empty on success or says what the
 * control takes; SetTime changes the value without a notification.
 */
#include "platform/dialogs/date_time_picker.h"

#include "platform/dialogs/text_convert.h"

namespace platform::dialogs {

DateTimePicker::DateTimePicker(Dialog& dialog, const ControlTemplate& source, PixelRect rect)
    : Control(dialog, source, rect), value_(CurrentLocalDateTime()) {}

bool DateTimePicker::SetTime(const DateTime& value) {
  if (!IsValidDateTime(value)) return false;
  value_ = value;
  return true;
}

std::u16string DateTimePicker::format() const {
  if (!format_.empty()) return format_;
  return std::u16string(IsTimePicker() ? kStandardTimeFormat : kShortDateFormat);
}

std::u16string DateTimePicker::GetText() const { return FormatDateTime(value_, format()); }

std::string DateTimePicker::UserSetText(std::u16string_view text) {
  const std::string typed = Utf8FromUtf16(text);
  // value_ serves as the base, so the other half survives: typing 14:30 into a time picker keeps
  // its date.
  auto value = IsTimePicker() ? ParseTimeText(typed, value_) : ParseDateText(typed, value_);
  if (!value) {
    return "control " + std::to_string(id()) + " takes " +
           (IsTimePicker() ? "a time such as 14:30 or 2:30 PM" : "a date such as 2013-05-17 or 5/17/2013");
  }
  value_ = *value;
  Notify(ControlEventKind::kValueChanged);
  return {};
}

void DateTimePicker::Describe(ControlView& view) const { view.text = GetText(); }

}  // namespace platform::dialogs
