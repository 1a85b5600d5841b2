// The base of every dialog control: id, kind, style, text, visibility,
// enabled state, place in client pixels, focus, font, and the entry points
// through which the modal loop hands it the user's input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs/control_event.h"
#include "platform/dialogs/dialog_action.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/dialog_view.h"
#include "platform/dialogs/font.h"
#include "platform/dialogs/geometry.h"
#include "platform/dialogs/row_filter.h"
#include "platform/dialogs/window_message.h"

namespace platform::dialogs {

class Dialog;

class Control : public FontHolder {
 public:
  // A control of `dialog` (which owns it) made from `source`, placed at
  // `rect` in the dialog's client pixels. Hidden and disabled as the
  // template's style says.
  Control(Dialog& dialog, const ControlTemplate& source, PixelRect rect);
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  std::uint32_t id() const { return id_; }
  ControlKind kind() const { return kind_; }
  Dialog& dialog() const { return dialog_; }

  // The control's window (a child of the dialog's window).
  WindowId window() const { return window_; }

  // ControlStyle flags; styles changed at run time only change what the
  // control reports and, where a kind reads them, how it behaves.
  std::uint32_t style() const { return style_; }
  bool HasStyle(std::uint32_t flags) const { return (style_ & flags) == flags; }
  void ModifyStyle(std::uint32_t remove, std::uint32_t add) { style_ = (style_ & ~remove) | add; }

  // The window text: a caption, or an edit's contents.
  virtual std::u16string GetText() const;
  virtual void SetText(std::u16string_view text);

  void Show(bool visible);
  bool IsVisible() const;
  void Enable(bool enabled);
  bool IsEnabled() const;

  // Place in the dialog's client pixels.
  PixelRect GetRect() const;
  void Move(const PixelRect& rect);
  void MoveBy(int dx, int dy);
  void Resize(int width, int height);
  // The inside of the control: its size less a one-pixel border when it
  // has kStyleBorder, at 0,0.
  PixelRect GetClientRect() const;

  // Puts the control above its siblings; zOrder grows with each call.
  void BringToTop();
  int zOrder() const { return zOrder_; }

  // Moves the dialog's focus here.
  void SetFocus();
  bool HasFocus() const;

  // The control's own font, or else the dialog's.
  const Font* GetFont() const override;
  void SetFont(const Font* font) override;

  // The one list of its dialog that `filter TEXT` narrows. Only lists (list
  // views, list boxes, combo boxes) take a filter; the others refuse it.
  void SetFilterable(bool filterable) { filterable_ = filterable; }
  bool IsFilterable() const { return filterable_; }
  const std::u16string& GetFilter() const { return filter_.text(); }

  // Fills the parts of `view` that depend on the kind; the base fills the rest.
  virtual void Describe(ControlView& view) const;

  // User input from the modal loop. Each returns empty when the input was
  // taken, otherwise a one-line reason it was refused (the control is then
  // unchanged). The base refuses everything.
  virtual std::string UserClick();
  virtual std::string UserSetText(std::u16string_view text);
  virtual std::string UserSetCheck(bool checked);
  virtual std::string UserSelect(const std::vector<int>& rows);
  virtual std::string UserToggle(int row);
  virtual std::string UserDoubleClick(int row);  // -1: outside the rows
  // True when the control takes Enter itself (a multi-line edit that wants
  // it); the dialog then does not press its default button.
  virtual bool UserEnter();
  // The first row whose text is `text`, for actions that name a row by text.
  virtual std::optional<int> FindRowByText(std::u16string_view text) const;
  // A kBrowser control: `set N TEXT` or `click N` on the page's item N
  // (action.controlId is the item number).
  virtual std::string UserItemAction(const DialogAction& action);
  // Shows only the rows containing `text` (case ignored; empty: all rows).
  // Row numbers of later actions count the rows shown.
  virtual std::string UserFilter(std::u16string_view text);

 protected:
  // Tells the dialog about a user's action.
  void Notify(ControlEventKind kind, int item = -1);
  // "control ID does not take WHAT".
  std::string Refusal(std::string_view what) const;
  const RowFilter& filter() const { return filter_; }
  // For the list kinds' UserFilter.
  void SetFilterText(std::u16string_view text) { filter_.Set(text); }

 private:
  Dialog& dialog_;
  std::uint32_t id_;
  ControlKind kind_;
  std::uint32_t style_;
  WindowId window_ = nullptr;
  const Font* font_ = nullptr;
  int zOrder_ = 0;
  bool filterable_ = false;
  RowFilter filter_;
};

// False for kinds that never hold the focus (labels, pictures, frames).
bool ControlTakesFocus(ControlKind kind);

// The transcript name of a control kind ("label", "edit", "listview", ...).
const char* ControlKindName(ControlKind kind);

}  // namespace platform::dialogs
