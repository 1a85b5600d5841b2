// A date picker (kDatePicker, short-date format) or time picker
// (kTimePicker, standard time format). Both hold a full date and time,
// starting at the current local time; a custom format changes only how the
// value is shown. A user's text sets the date part (date picker) or the
// time part (time picker) and reports kValueChanged.
#pragma once

#include <string>

#include "platform/dialogs/control.h"
#include "platform/dialogs/date_time.h"

namespace platform::dialogs {

class DateTimePicker : public Control {
 public:
  DateTimePicker(Dialog& dialog, const ControlTemplate& source, PixelRect rect);

  bool IsTimePicker() const { return kind() == ControlKind::kTimePicker; }

  // False (value unchanged) for an invalid date or time.
  bool SetTime(const DateTime& value);
  const DateTime& GetTime() const { return value_; }

  // A custom display format (see FormatDateTime); empty restores the
  // standard one.
  void SetFormat(std::u16string_view format) { format_ = std::u16string(format); }
  std::u16string format() const;

  // The value as shown.
  std::u16string GetText() const override;
  void SetText(std::u16string_view) override {}

  std::string UserSetText(std::u16string_view text) override;
  void Describe(ControlView& view) const override;

 private:
  DateTime value_;
  std::u16string format_;
};

}  // namespace platform::dialogs
