// Dialog-data exchange: DoDataExchange calls these for each member it
// keeps in step with a control. When saving they copy from the control to
// the member, otherwise from the member to the control. A missing control
// or one of the wrong kind fails the exchange (UpdateData returns false)
// and leaves the member unchanged.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialogs/date_time.h"

namespace platform::dialogs {

class Dialog;

class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}

  Dialog& dialog() const { return dialog_; }
  // True when copying from the controls into the members.
  bool saving() const { return saving_; }
  // Marks the exchange failed (a control was missing or refused a value).
  void Fail(std::uint32_t controlId);
  bool failed() const { return failed_; }
  // The first control that failed, 0 when none did.
  std::uint32_t failedControl() const { return failedControl_; }

 private:
  Dialog& dialog_;
  bool saving_;
  bool failed_ = false;
  std::uint32_t failedControl_ = 0;
};

// The window text of any control (an edit's contents, a combo's edit part).
void ExchangeText(DataExchange& exchange, std::uint32_t id, std::u16string& value);

// A check box's or radio button's tick.
void ExchangeCheck(DataExchange& exchange, std::uint32_t id, bool& value);

// The index of the ticked radio button in the group of `firstId` (-1 for
// none).
void ExchangeRadio(DataExchange& exchange, std::uint32_t firstId, int& index);

// A combo box's selected entry (-1 for none).
void ExchangeComboIndex(DataExchange& exchange, std::uint32_t id, int& index);

// A date or time picker's value; an invalid value fails the exchange.
void ExchangeDateTime(DataExchange& exchange, std::uint32_t id, DateTime& value);

}  // namespace platform::dialogs
