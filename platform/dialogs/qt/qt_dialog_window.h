// One modal run of a dialog as a Qt window: a QDialog at the client size
// of its view, each control a widget at the pixel rectangle the framework
// gives it (dialog units of the template converted with the dialog font's
// base units), shown, hidden, enabled, moved and resized as the view says.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/dialogs/qt/qt_control.h"

namespace platform::dialogs::qt {

// The font dialogs are drawn in: the template's face when installed,
// otherwise the nearest sans face sized to the same base units (7 x 15).
QFont DialogFont();

// The icon an image source stands for; module icons come from `module`'s
// resources, system and file-type icons from the icon theme.
QIcon IconFor(const ImageSource& source, const void* module);

class QtDialogWindow {
 public:
  // Builds the window for `view` above `parent` (may be null), or, when
  // `embedded`, as a child widget of `parent` (a page in the host's
  // window). Actions a person performs go to `sink`.
  QtDialogWindow(const DialogView& view, QWidget* parent, ActionSink sink, bool embedded = false);
  ~QtDialogWindow();
  QtDialogWindow(const QtDialogWindow&) = delete;
  QtDialogWindow& operator=(const QtDialogWindow&) = delete;

  // Shows `view`: caption, size, every control's place, state and content.
  void Sync(const DialogView& view);

  // Carries out `action` on its control's widget and returns what the
  // widget did; nothing when the control is missing, hidden or disabled,
  // or its widget has no such gesture (the dialog then answers the action
  // as given, refusals included).
  std::optional<DialogAction> Actuate(const DialogAction& action);

  // The dialog waits on a window of its own (a browser's); the controls
  // that stand for it only mirror it.
  void SetElsewhere(bool elsewhere);

  QDialog* window() const;
  // The widget of control `id`, or null.
  QWidget* ControlWidget(std::uint32_t id) const;

  // The client area as drawn.
  QImage Grab() const;
  // Every control with the rectangle the view gives it and the one its
  // widget has, as JSON, for checking the drawing against the template.
  std::string GeometryJson() const;

 private:
  class Frame;

  const ControlView* VisibleBrowser() const;
  void AddWidget(const ControlView& control);
  void MatchControls(const DialogView& view);
  void GrowCutLabels(const DialogView& view);
  // The filter box above the dialog's filterable list, made on first need.
  void SyncFilterBox(const DialogView& view);
  std::optional<DialogAction> ActuateFilter(const DialogAction& action);

  std::unique_ptr<Frame> dialog_;
  QPointer<QDialog> alive_;  // null once the dialog's widget is gone
  ActionSink sink_;
  std::map<std::uint32_t, std::unique_ptr<QtControl>> controls_;
  DialogView view_;
  QPointer<QLineEdit> filterBox_;
  bool syncingFilter_ = false;  // set while the box shows the view's filter
  bool elsewhere_ = false;      // the dialog waits on a window of its own
};

}  // namespace platform::dialogs::qt
