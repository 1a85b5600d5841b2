/*
 * Copies values between dialog members and controls, in the direction given by
 * DataExchange::saving(). Each function first finds its control, then copies one way, and reports
 * trouble through Fail instead of throwing. None of them checks failed() first, so exchanges after
 * a failure still run and earlier copies are not undone.
 */
#include "platform/dialogs/data_exchange.h"

#include "platform/dialogs/check_box.h"
#include "platform/dialogs/combo_box.h"
#include "platform/dialogs/date_time_picker.h"
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/radio_button.h"

namespace platform::dialogs {

// Keeps the first failing id, so later failures do not hide it.
void DataExchange::Fail(std::uint32_t controlId) {
  if (!failed_) failedControl_ = controlId;
  failed_ = true;
}

void ExchangeText(DataExchange& exchange, std::uint32_t id, std::u16string& value) {
  Control* control = exchange.dialog().GetControl(id);
  if (control == nullptr) return exchange.Fail(id);
  if (exchange.saving()) {
    value = control->GetText();
  } else {
    control->SetText(value);
  }
}

void ExchangeCheck(DataExchange& exchange, std::uint32_t id, bool& value) {
  Dialog& dialog = exchange.dialog();
  // CheckDlgButton and IsDlgButtonChecked have no result tested here, so the kind is checked
  // beforehand.
  if (dialog.Get<CheckBox>(id) == nullptr && dialog.Get<RadioButton>(id) == nullptr) return exchange.Fail(id);
  if (exchange.saving()) {
    value = dialog.IsDlgButtonChecked(id);
  } else {
    dialog.CheckDlgButton(id, value);
  }
}

void ExchangeRadio(DataExchange& exchange, std::uint32_t firstId, int& index) {
  Dialog& dialog = exchange.dialog();
  const std::vector<std::uint32_t> group = dialog.RadioGroupOf(firstId);
  if (group.empty()) return exchange.Fail(firstId);
  if (exchange.saving()) {
    // Stays -1 when no button is ticked; otherwise the first ticked one wins.
    index = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
      if (dialog.IsDlgButtonChecked(group[i])) {
        index = static_cast<int>(i);
        break;
      }
    }
    return;
  }
  // Every button is written, so the old tick is cleared too. With three buttons, index 1 ticks the
  // second; -1 or 3 leaves all unticked.
  for (std::size_t i = 0; i < group.size(); ++i)
    dialog.CheckDlgButton(group[i], static_cast<int>(i) == index);
}

void ExchangeComboIndex(DataExchange& exchange, std::uint32_t id, int& index) {
  auto* combo = exchange.dialog().Get<ComboBox>(id);
  if (combo == nullptr) return exchange.Fail(id);
  if (exchange.saving()) {
    index = combo->GetCurSel();
  } else if (!combo->SetCurSel(index)) {
    exchange.Fail(id);
  }
}

void ExchangeDateTime(DataExchange& exchange, std::uint32_t id, DateTime& value) {
  auto* picker = exchange.dialog().Get<DateTimePicker>(id);
  if (picker == nullptr) return exchange.Fail(id);
  if (exchange.saving()) {
    value = picker->GetTime();
  } else if (!picker->SetTime(value)) {
    exchange.Fail(id);
  }
}

}  // namespace platform::dialogs
