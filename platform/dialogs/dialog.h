// The dialog base class (our CDialog): a modal dialog built from a
// template in a module's resources, with its controls by id, geometry in
// client pixels, focus, a default button, data exchange and the hooks a
// dialog overrides.
//
// DoModal creates the window and its controls from the template, calls
// OnInitDialog, then hands the dialog's state to the installed backend and
// applies the user's actions one by one (pumping posted messages between
// them) until a handler calls EndDialog. The end of input cancels the
// dialog through OnCancel (and ends it with Cancel should OnCancel keep it
// open). After DoModal returns the window and controls are gone; the
// dialog object and its members stay.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/control.h"
#include "platform/dialogs/control_event.h"
#include "platform/dialogs/dialog_action.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/dialog_view.h"
#include "platform/dialogs/font.h"
#include "platform/dialogs/geometry.h"
#include "platform/dialogs/window.h"

namespace platform::dialogs {

class DataExchange;

// The ids of the OK and Cancel buttons.
inline constexpr std::uint32_t kIdOk = 1;
inline constexpr std::uint32_t kIdCancel = 2;

class Dialog : public MessageHandler {
 public:
  // A dialog of template `templateId` in `module` (an instance handle, see
  // platform/system/module_resources.h), owned by `owner` (may be null).
  // Nothing is created until DoModal or Create.
  Dialog(std::uint32_t templateId, const void* module, WindowId owner = nullptr);
  ~Dialog() override;
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Runs the dialog modally and returns the result given to EndDialog
  // (1 OK, 2 Cancel by convention), or -1 when the template is missing or
  // the dialog is already shown. The owner is disabled meanwhile.
  std::int32_t DoModal();

  // Creates the dialog as a modeless window under `parent` and calls
  // OnInitDialog; its user actions come through ApplyAction. False when
  // the template is missing or the window exists.
  bool Create(WindowId parent);

  // Destroys the window and controls (OnDestroy first).
  void DestroyWindow();

  // Ends the modal run after the current handler returns, with `result`.
  void EndDialog(std::int32_t result);
  bool IsEnding() const { return ended_; }
  std::int32_t result() const { return result_; }

  std::uint32_t templateId() const { return templateId_; }
  const void* module() const { return module_; }
  WindowId owner() const { return owner_; }
  void SetOwner(WindowId owner) { owner_ = owner; }
  // The dialog's window while it is shown, otherwise null.
  WindowId window() const { return window_.window(); }

  // Controls by id; null when there is none (or the dialog is not shown).
  Control* GetControl(std::uint32_t id) const;
  template <class T>
  T* Get(std::uint32_t id) const {
    return dynamic_cast<T*>(GetControl(id));
  }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  // Controls made at run time (a browser in place of a label): AddControl
  // appends `control` (made for this dialog) and returns it; DestroyControl
  // removes control `id` and its window. Both only while the dialog is shown.
  Control* AddControl(std::unique_ptr<Control> control);
  void DestroyControl(std::uint32_t id);

  std::u16string GetCaption() const;
  void SetCaption(std::u16string_view caption);

  // The client area in pixels (at 0,0).
  PixelRect GetClientRect() const;
  void SetClientSize(int width, int height);
  void ResizeClientBy(int dx, int dy);

  // Dialog units of this dialog's font in client pixels.
  DialogBaseUnits baseUnits() const { return baseUnits_; }
  PixelRect MapDialogRect(const DialogUnitRect& rect) const { return DialogUnitsToPixels(rect, baseUnits_); }

  // Compaction: the pixel distance from the top of `fromId` to the top of
  // `toId` (0 when either is missing); hiding, moving and shrinking. Ids
  // without a control are skipped.
  int VerticalDistance(std::uint32_t fromId, std::uint32_t toId) const;
  void HideControls(std::initializer_list<std::uint32_t> ids);
  void MoveControlsBy(std::initializer_list<std::uint32_t> ids, int dx, int dy);
  void ShrinkHeightBy(int pixels) { ResizeClientBy(0, -pixels); }

  // Shortcuts by id; false / empty when the control is missing.
  bool SetDlgItemText(std::uint32_t id, std::u16string_view text);
  std::u16string GetDlgItemText(std::uint32_t id) const;
  bool CheckDlgButton(std::uint32_t id, bool checked);
  bool IsDlgButtonChecked(std::uint32_t id) const;
  // Ticks `checkId` and clears the other radio buttons with ids in
  // [firstId, lastId].
  void CheckRadioButton(std::uint32_t firstId, std::uint32_t lastId, std::uint32_t checkId);
  // The radio buttons of the group `id` belongs to, in template order.
  std::vector<std::uint32_t> RadioGroupOf(std::uint32_t id) const;

  // Focus: 0 for none. Moving it reports kKillFocus and kSetFocus.
  void SetFocusTo(std::uint32_t id);
  std::uint32_t GetFocusId() const { return focus_; }

  // The push button Enter presses (the template's default button unless
  // changed); 0 means OK (1).
  void SetDefaultButtonId(std::uint32_t id) { defaultButton_ = id; }
  std::uint32_t GetDefaultButtonId() const { return defaultButton_; }

  // Runs DoDataExchange: from controls to members when `saveAndValidate`,
  // otherwise from members to controls. False when an exchange failed.
  bool UpdateData(bool saveAndValidate = true);

  // The dialog's font (from the template).
  const Font* GetFont() const { return font_.get(); }

  // A fresh z-order for Control::BringToTop.
  int NextZOrder() { return ++lastZOrder_; }

  // The dialog's state as a backend sees it.
  DialogView Describe() const;

  // Applies one user action; empty when taken, otherwise why not.
  std::string ApplyAction(const DialogAction& action);

  // Where controls report user events: list, tree and picker events go to
  // OnNotify, the others to OnCommand.
  void DispatchControlEvent(const ControlEvent& event);

 protected:
  // After the controls exist. The base exchanges data into the controls.
  // True lets the framework focus the first tab-stop control.
  virtual bool OnInitDialog();
  // OK (1) clicked or Enter. The base saves data and ends with 1 when the
  // exchange succeeds.
  virtual void OnOK();
  // Cancel (2) clicked, Esc, or end of input. The base ends with 2.
  virtual void OnCancel();
  // Events of buttons, edits, combos, list boxes and labels. The base maps
  // clicks on 1 and 2 to OnOK and OnCancel. True when handled.
  virtual bool OnCommand(const ControlEvent& event);
  // Events of list views, tree views and pickers. The base does nothing.
  virtual void OnNotify(const ControlEvent& event);
  // Before Enter or Esc reach the dialog; true swallows the key.
  virtual bool OnKey(std::uint32_t controlId, Key key);
  virtual void DoDataExchange(DataExchange& exchange);
  // Before the window and controls are destroyed.
  virtual void OnDestroy();
  // Messages posted to the dialog's window.
  virtual void OnMessage(const WindowMessage& message);

  // kMsgClose as Cancel (OnCancel); every other message to OnMessage.
  void HandleMessage(const WindowMessage& message) final;

 private:
  bool Build(WindowId parent);
  std::string PressKey(Control& control, Key key);
  std::string ApplyFilter(const std::string& text);
  void RunModalLoop();

  std::uint32_t templateId_;
  const void* module_;
  WindowId owner_;
  const DialogTemplate* template_ = nullptr;
  Window window_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::unique_ptr<Font> font_;
  DialogBaseUnits baseUnits_ = kTahoma9BaseUnits;
  std::uint64_t instance_ = 0;
  std::uint32_t focus_ = 0;
  std::uint32_t defaultButton_ = 0;
  int lastZOrder_ = 0;
  bool ended_ = false;
  std::int32_t result_ = 0;
};

}  // namespace platform::dialogs
