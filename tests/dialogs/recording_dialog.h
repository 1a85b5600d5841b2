// A sampler dialog that records the events it receives, as
// "command ID KIND" and "notify ID KIND ITEM" lines.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/dialog.h"
#include "tests/dialogs/test_module.h"

namespace dialogs_test {

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later. A value outside these cases reads as "?".
inline const char* EventKindName(platform::dialogs::ControlEventKind kind) {
  using platform::dialogs::ControlEventKind;
  switch (kind) {
    case ControlEventKind::kClicked:
      return "clicked";
    case ControlEventKind::kDoubleClicked:
      return "dblclicked";
    case ControlEventKind::kSelectionChanged:
      return "selchanged";
    case ControlEventKind::kEditChanged:
      return "edited";
    case ControlEventKind::kItemChanged:
      return "itemchanged";
    case ControlEventKind::kValueChanged:
      return "valuechanged";
    case ControlEventKind::kSetFocus:
      return "setfocus";
    case ControlEventKind::kKillFocus:
      return "killfocus";
  }
  return "?";
}

class RecordingDialog : public platform::dialogs::Dialog {
 public:
  explicit RecordingDialog(std::uint32_t templateId = kSamplerTemplate) : Dialog(templateId, TestModule()) {}

  std::vector<std::string> events;
  // Focus events are left out unless asked for; they are many.
  bool recordFocus = false;

 protected:
  // Records before calling the base class, so this line stands ahead of those for events the base
  // handling may set off. The base class's answer is returned unchanged, so recording does not
  // alter how the command ends.
  bool OnCommand(const platform::dialogs::ControlEvent& event) override {
    Record("command", event, false);
    return Dialog::OnCommand(event);
  }
  void OnNotify(const platform::dialogs::ControlEvent& event) override { Record("notify", event, true); }

 private:
  // Appends one line per event. A click on control 13 gives "command 13 clicked"; a change of item
  // 2 in control 20 gives "notify 20 itemchanged 2".
  void Record(const char* route, const platform::dialogs::ControlEvent& event, bool withItem) {
    using platform::dialogs::ControlEventKind;
    const bool isFocus =
        event.kind == ControlEventKind::kSetFocus || event.kind == ControlEventKind::kKillFocus;
    if (isFocus && !recordFocus) return;
    std::string line =
        std::string(route) + " " + std::to_string(event.controlId) + " " + EventKindName(event.kind);
    // The item is left off focus lines even on the notify route, so both routes write them in the
    // same form.
    if (withItem && !isFocus) line += " " + std::to_string(event.item);
    events.push_back(line);
  }
};

}  // namespace dialogs_test
