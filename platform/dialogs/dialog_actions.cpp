// How the modal loop applies a user's action to the dialog's controls.
#include "platform/dialogs/dialog.h"
#include "platform/dialogs/text_convert.h"

namespace platform::dialogs {
namespace {

std::string Named(std::uint32_t id, std::string_view what) {
  return "control " + std::to_string(id) + " " + std::string(what);
}

}  // namespace

std::string Dialog::ApplyAction(const DialogAction& action) {
  if (action.kind == ActionKind::kCancel) {
    DispatchControlEvent({kIdCancel, ControlEventKind::kClicked, -1});
    return {};
  }
  if (action.kind == ActionKind::kFilter) return ApplyFilter(action.text);
  Control* control = GetControl(action.controlId);
  if (control == nullptr) {
    // A web page's items are numbered from 1 and are not controls.
    for (const auto& candidate : controls_) {
      if (candidate->kind() == ControlKind::kBrowser && candidate->IsVisible())
        return candidate->UserItemAction(action);
    }
    return "no control " + std::to_string(action.controlId);
  }
  if (!control->IsVisible()) return Named(action.controlId, "is hidden");
  if (!control->IsEnabled()) return Named(action.controlId, "is disabled");

  std::vector<int> rows = action.rows;
  if (action.byText) {
    std::optional<int> row = control->FindRowByText(Utf16FromUtf8(action.text));
    if (!row) return Named(action.controlId, "has no row " + QuoteTranscriptText(action.text));
    rows = {*row};
  }
  if (ControlTakesFocus(control->kind())) SetFocusTo(control->id());
  // A focus handler may have ended the dialog or hidden the control.
  if (ended_ || GetControl(action.controlId) != control) return {};

  switch (action.kind) {
    case ActionKind::kFocus:
      if (!ControlTakesFocus(control->kind())) return Named(action.controlId, "does not take the focus");
      return {};
    case ActionKind::kClick:
      return control->UserClick();
    case ActionKind::kSet:
      return control->UserSetText(Utf16FromUtf8(action.text));
    case ActionKind::kCheck:
      return control->UserSetCheck(true);
    case ActionKind::kUncheck:
      return control->UserSetCheck(false);
    case ActionKind::kSelect:
      return control->UserSelect(rows);
    case ActionKind::kToggle:
      return control->UserToggle(rows.front());
    case ActionKind::kDoubleClick:
      return control->UserDoubleClick(rows.empty() ? -1 : rows.front());
    case ActionKind::kKey:
      return PressKey(*control, action.key);
    case ActionKind::kCancel:
    case ActionKind::kFilter:
      break;  // handled above
  }
  return {};
}

std::string Dialog::ApplyFilter(const std::string& text) {
  for (const auto& control : controls_) {
    if (!control->IsFilterable()) continue;
    if (!control->IsVisible()) return Named(control->id(), "is hidden");
    if (!control->IsEnabled()) return Named(control->id(), "is disabled");
    return control->UserFilter(Utf16FromUtf8(text));
  }
  return "no list to filter in this dialog";
}

// The order decides who gets the key: the dialog's OnKey first, then Escape as Cancel, then the
// control's own use of Enter, and last a button click.
std::string Dialog::PressKey(Control& control, Key key) {
  if (OnKey(control.id(), key)) return {};
  if (key == Key::kEscape) {
    DispatchControlEvent({kIdCancel, ControlEventKind::kClicked, -1});
    return {};
  }
  if (control.UserEnter()) return {};
  // Enter on a push button clicks that button, elsewhere the default one. With no default set (0)
  // it falls back to OK.
  std::uint32_t target = control.kind() == ControlKind::kButton ? control.id() : defaultButton_;
  if (target == 0) target = kIdOk;
  // Only a button that exists and is disabled blocks Enter. If the dialog has no such control, the
  // click is still dispatched, so its handler runs without a visible button.
  if (const Control* button = GetControl(target); button != nullptr && !button->IsEnabled()) {
    return "the default button " + std::to_string(target) + " is disabled";
  }
  DispatchControlEvent({target, ControlEventKind::kClicked, -1});
  return {};
}

}  // namespace platform::dialogs
