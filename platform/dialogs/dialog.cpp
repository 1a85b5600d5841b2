/*
 * Builds a dialog from a template resource and runs it, either modally or as a window that just
 * stays open. Build makes the window, font and controls; DoModal then loops, handing the backend a
 * fresh snapshot from Describe and applying the one action it returns. Controls report user
 * actions through DispatchControlEvent to OnCommand or OnNotify, where derived dialogs react.
 * EndDialog only records the result and sets a flag, which the loop tests before asking for
 * another action. DestroyWindow takes everything down again, so the same object can be run once
 * more.
 */
#include "platform/dialogs/dialog.h"

#include "platform/dialogs/check_box.h"
#include "platform/dialogs/control_factory.h"
#include "platform/dialogs/data_exchange.h"
#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/radio_button.h"
#include "platform/system/module_resources.h"

namespace platform::dialogs {
namespace {

// Numbers start at 1 and each Build takes a new one, so a second run of the same dialog is not
// mistaken for the first.
std::uint64_t NextInstance() {
  static std::uint64_t last = 0;
  return ++last;
}

// Logical height of a point size at 96 dpi, negative for a character height.
int FontHeightOf(int pointSize) { return -((pointSize * 96 + 36) / 72); }

// Disables the owner for a modal run and restores it, however the run ends.
class OwnerDisabled {
 public:
  explicit OwnerDisabled(WindowId owner) : owner_(IsWindowObject(owner) ? owner : nullptr) {
    if (owner_ == nullptr) return;
    // An owner that was already disabled, say by another modal run, must stay disabled afterwards.
    wasEnabled_ = owner_->enabled;
    owner_->enabled = false;
  }
  ~OwnerDisabled() {
    // The owner may have been destroyed during the run, so it is checked again before it is
    // touched.
    if (owner_ != nullptr && IsWindowObject(owner_)) owner_->enabled = wasEnabled_;
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  WindowId owner_;
  bool wasEnabled_ = true;
};

}  // namespace

// Nothing is looked up yet: an unknown template id shows only later, as -1 from DoModal or false
// from Create.
Dialog::Dialog(std::uint32_t templateId, const void* module, WindowId owner)
    : templateId_(templateId), module_(module), owner_(owner) {}

Dialog::~Dialog() {
  // OnDestroy is not called from here: the derived part is already gone.
  controls_.clear();
  window_.Destroy();
}

// Returns -1 when the dialog is already built or cannot be built. Locals are destroyed in reverse
// order, so the owner is enabled again before DestroyWindow runs, also when a handler throws. The
// result is copied before either happens, so an EndDialog call in OnDestroy no longer changes it.
std::int32_t Dialog::DoModal() {
  if (window() != nullptr || !Build(owner_)) return -1;
  struct Teardown {
    Dialog& dialog;
    ~Teardown() { dialog.DestroyWindow(); }
  } teardown{*this};
  OwnerDisabled ownerDisabled(owner_);
  RunModalLoop();
  return result_;
}

void Dialog::RunModalLoop() {
  const bool focusFirst = OnInitDialog();
  // OnInitDialog returns false, or sets the focus itself, to keep this default choice from being
  // made.
  if (focusFirst && focus_ == 0) {
    for (const auto& control : controls_) {
      if (control->HasStyle(kStyleTabStop) && control->IsVisible() && control->IsEnabled() &&
          ControlTakesFocus(control->kind())) {
        SetFocusTo(control->id());
        // Stop at once: the focus handlers may have changed controls_, which this loop is walking.
        break;
      }
    }
  }
  // Messages posted during OnInitDialog take effect before the dialog is first shown to the
  // backend, and may already end it.
  PumpPostedMessages();
  DialogBackend& backend = CurrentDialogBackend();
  while (!ended_) {
    std::optional<DialogAction> action = backend.NextDialogAction(Describe());
    if (!action) {
      OnCancel();
      // An overridden OnCancel may decline to close, but with no more input coming the run has to
      // end anyway.
      if (!ended_) EndDialog(kResultCancel);
      break;
    }
    std::string refusal = ApplyAction(*action);
    if (!refusal.empty()) backend.RefuseDialogAction(Describe(), refusal);
    PumpPostedMessages();
  }
  // The window and controls still exist here, so the backend gets the dialog's final state.
  backend.DialogEnded(Describe(), result_);
}

// Runs no loop and disables no owner. The result of OnInitDialog is ignored, so no control gets
// the focus by default.
bool Dialog::Create(WindowId parent) {
  if (window() != nullptr || !Build(parent)) return false;
  OnInitDialog();
  return true;
}

void Dialog::DestroyWindow() {
  if (window() == nullptr) return;
  // Called while the controls and window are still there, so an override can read them. A repeated
  // DestroyWindow returns above and does not call it again.
  OnDestroy();
  // Controls first: their windows are children of the dialog's.
  controls_.clear();
  window_.Destroy();
  focus_ = 0;
}

bool Dialog::Build(WindowId parent) {
  auto found = system::FindModuleResource(module_, system::ResourceType::kDialog, templateId_);
  if (!found) return false;
  // Points into the module's resource data without copying, so that data must stay in place while
  // the dialog is used.
  template_ = static_cast<const DialogTemplate*>(found->data);
  const std::u16string face = template_->fontFace != nullptr ? template_->fontFace : u"";
  baseUnits_ = BaseUnitsForFont(face, template_->fontPointSize);
  // The height is rounded to the nearest pixel: 8 points give (768 + 36) / 72 = 11, passed as -11.
  font_ = std::make_unique<Font>(FontDescription{face, FontHeightOf(template_->fontPointSize), 400});
  PixelRect rect = DialogUnitsToPixels(template_->rect, baseUnits_);
  // The window comes before the controls, whose constructors use it as their parent.
  if (!window_.Create(parent, template_->caption, 0, true, rect, this)) return false;
  instance_ = NextInstance();
  ended_ = false;
  result_ = 0;
  focus_ = 0;
  defaultButton_ = 0;
  for (std::size_t i = 0; i < template_->controlCount; ++i) {
    const ControlTemplate& source = template_->controls[i];
    controls_.push_back(CreateControl(*this, source, DialogUnitsToPixels(source.rect, baseUnits_)));
    // The first button with the default style wins; defaultButton_ stays 0 when there is none.
    if ((source.style & kStyleDefault) != 0 && source.kind == ControlKind::kButton && defaultButton_ == 0) {
      defaultButton_ = source.id;
    }
  }
  return true;
}

// Control returns to the calling handler, which runs to its end. A later call replaces the result.
void Dialog::EndDialog(std::int32_t result) {
  ended_ = true;
  result_ = result;
}

// Takes ownership even when it refuses: a rejected control is destroyed on return. The pointer
// returned is valid until DestroyControl or the teardown.
Control* Dialog::AddControl(std::unique_ptr<Control> control) {
  if (window() == nullptr || control == nullptr || &control->dialog() != this) return nullptr;
  controls_.push_back(std::move(control));
  return controls_.back().get();
}

// Removes every control with this id. The focus is dropped without a kKillFocus event.
void Dialog::DestroyControl(std::uint32_t id) {
  if (focus_ == id) focus_ = 0;
  std::erase_if(controls_, [id](const std::unique_ptr<Control>& control) { return control->id() == id; });
}

// When several controls share an id, only the first in creation order is found.
Control* Dialog::GetControl(std::uint32_t id) const {
  for (const auto& control : controls_) {
    if (control->id() == id) return control.get();
  }
  return nullptr;
}

std::u16string Dialog::GetCaption() const {
  WindowId id = window();
  return id != nullptr ? id->text : std::u16string();
}

void Dialog::SetCaption(std::u16string_view caption) {
  if (WindowId id = window()) id->text = std::u16string(caption);
}

PixelRect Dialog::GetClientRect() const {
  WindowId id = window();
  return id != nullptr ? PixelRect{0, 0, id->rect.width, id->rect.height} : PixelRect{};
}

void Dialog::SetClientSize(int width, int height) {
  if (WindowId id = window()) id->rect.width = width, id->rect.height = height;
}

void Dialog::ResizeClientBy(int dx, int dy) {
  const PixelRect client = GetClientRect();
  SetClientSize(client.width + dx, client.height + dy);
}

// Positive when the second control is lower: tops of 20 and 50 give 30, and moving it by -30 lines
// the two up. A missing control also gives 0.
int Dialog::VerticalDistance(std::uint32_t fromId, std::uint32_t toId) const {
  const Control* from = GetControl(fromId);
  const Control* to = GetControl(toId);
  if (from == nullptr || to == nullptr) return 0;
  return to->GetRect().top - from->GetRect().top;
}

void Dialog::HideControls(std::initializer_list<std::uint32_t> ids) {
  for (std::uint32_t id : ids) {
    if (Control* control = GetControl(id)) control->Show(false);
  }
}

void Dialog::MoveControlsBy(std::initializer_list<std::uint32_t> ids, int dx, int dy) {
  for (std::uint32_t id : ids) {
    if (Control* control = GetControl(id)) control->MoveBy(dx, dy);
  }
}

// True means the control exists, not that its text changed: a DateTimePicker ignores SetText.
bool Dialog::SetDlgItemText(std::uint32_t id, std::u16string_view text) {
  Control* control = GetControl(id);
  if (control == nullptr) return false;
  control->SetText(text);
  return true;
}

std::u16string Dialog::GetDlgItemText(std::uint32_t id) const {
  const Control* control = GetControl(id);
  return control != nullptr ? control->GetText() : std::u16string();
}

bool Dialog::CheckDlgButton(std::uint32_t id, bool checked) {
  if (auto* box = Get<CheckBox>(id)) {
    box->SetCheck(checked);
    return true;
  }
  if (auto* radio = Get<RadioButton>(id)) {
    radio->SetCheck(checked);
    return true;
  }
  return false;
}

bool Dialog::IsDlgButtonChecked(std::uint32_t id) const {
  if (const auto* box = Get<CheckBox>(id)) return box->GetCheck();
  if (const auto* radio = Get<RadioButton>(id)) return radio->GetCheck();
  return false;
}

// The range is inclusive and goes by id, not by position. With 100, 102 and 101, radio button 101
// is ticked while 100 and 102 are cleared; a checkId outside the range clears them all.
void Dialog::CheckRadioButton(std::uint32_t firstId, std::uint32_t lastId, std::uint32_t checkId) {
  for (const auto& control : controls_) {
    if (control->id() < firstId || control->id() > lastId) continue;
    if (auto* radio = dynamic_cast<RadioButton*>(control.get())) radio->SetCheck(control->id() == checkId);
  }
}

// A group runs from one kStyleGroupStart control to the next. With radio buttons 10 to 13 and
// group starts at 10 and 12, asking for 11 collects 10 and 11 and stops at 12, while asking for 13
// drops those two at 12 and returns 12 and 13. The id may be a control of another kind inside the
// group; an unknown id gives an empty list.
std::vector<std::uint32_t> Dialog::RadioGroupOf(std::uint32_t id) const {
  std::vector<std::uint32_t> group;
  bool containsId = false;
  for (const auto& control : controls_) {
    if (control->HasStyle(kStyleGroupStart)) {
      if (containsId) break;
      group.clear();
    }
    if (control->kind() == ControlKind::kRadioButton) group.push_back(control->id());
    if (control->id() == id) containsId = true;
  }
  return containsId ? group : std::vector<std::uint32_t>{};
}

void Dialog::SetFocusTo(std::uint32_t id) {
  if (id == focus_) return;
  const std::uint32_t previous = focus_;
  // Set before the events go out, so handlers already see the new focus.
  focus_ = id;
  if (previous != 0 && GetControl(previous) != nullptr) {
    DispatchControlEvent({previous, ControlEventKind::kKillFocus, -1});
  }
  // The kKillFocus handler may have moved the focus on. If it sends it to 9 while 7 was being
  // focused, the nested call has reported 9, and 7 must not be reported now.
  if (id != 0 && GetControl(id) != nullptr && focus_ == id) {
    DispatchControlEvent({id, ControlEventKind::kSetFocus, -1});
  }
}

// A failure undoes nothing: members exchanged successfully keep their new values even when this
// returns false.
bool Dialog::UpdateData(bool saveAndValidate) {
  DataExchange exchange(*this, saveAndValidate);
  DoDataExchange(exchange);
  return !exchange.failed();
}

DialogView Dialog::Describe() const {
  DialogView view;
  view.instance = instance_;
  view.templateId = templateId_;
  view.module = module_;
  view.window = window();
  view.caption = GetCaption();
  view.child = template_ != nullptr && (template_->style & kDialogChild) != 0;
  view.client = GetClientRect();
  for (const auto& control : controls_) {
    ControlView entry;
    entry.id = control->id();
    entry.kind = control->kind();
    entry.text = control->GetText();
    entry.rect = control->GetRect();
    entry.visible = control->IsVisible();
    entry.enabled = control->IsEnabled();
    entry.focused = control->HasFocus();
    entry.filterable = control->IsFilterable();
    entry.filter = control->GetFilter();
    // Comes last, so a kind can replace the common fields set above as well as add its own.
    control->Describe(entry);
    view.controls.push_back(std::move(entry));
  }
  return view;
}

// The route depends on the control's kind, not the event's, so even a list view's focus changes go
// to OnNotify. An id without a control goes to OnCommand.
void Dialog::DispatchControlEvent(const ControlEvent& event) {
  const Control* control = GetControl(event.controlId);
  const bool isNotify =
      control != nullptr &&
      (control->kind() == ControlKind::kListView || control->kind() == ControlKind::kTreeView ||
       control->kind() == ControlKind::kDatePicker || control->kind() == ControlKind::kTimePicker);
  if (isNotify) {
    OnNotify(event);
  } else {
    OnCommand(event);
  }
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

// When the exchange fails the dialog stays open and the user can correct the input.
void Dialog::OnOK() {
  if (UpdateData(true)) EndDialog(kResultOk);
}

void Dialog::OnCancel() { EndDialog(kResultCancel); }

// An override should pass on the events it does not handle, or the OK and Cancel buttons no longer
// close the dialog.
bool Dialog::OnCommand(const ControlEvent& event) {
  if (event.kind != ControlEventKind::kClicked) return false;
  if (event.controlId == kIdOk) {
    OnOK();
    return true;
  }
  if (event.controlId == kIdCancel) {
    OnCancel();
    return true;
  }
  return false;
}

void Dialog::OnNotify(const ControlEvent&) {}

bool Dialog::OnKey(std::uint32_t, Key) { return false; }

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnDestroy() {}

void Dialog::OnMessage(const WindowMessage&) {}

void Dialog::HandleMessage(const WindowMessage& message) {
  if (message.message == kMsgClose) {
    // A close that arrives after EndDialog must not replace the result with cancel.
    if (!ended_) OnCancel();
    return;
  }
  OnMessage(message);
}

}  // namespace platform::dialogs
