// One dialog control drawn as a Qt widget. The widget shows the control's
// view; what a person does with it comes back as the transcript action it
// means, and a transcript action is carried out on the widget itself.
#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs/dialog_action.h"
#include "platform/dialogs/dialog_view.h"

namespace platform::dialogs::qt {

// Where a widget hands the actions a person performs on it.
using ActionSink = std::function<void(const DialogAction& action)>;

// The icon of an image-list entry or of a module icon id (null when none).
using IconLookup = std::function<QIcon(const ImageSource& source)>;

class QtControl {
 public:
  QtControl(std::uint32_t id, ActionSink sink) : id_(id), sink_(std::move(sink)) {}
  virtual ~QtControl() = default;
  QtControl(const QtControl&) = delete;
  QtControl& operator=(const QtControl&) = delete;

  std::uint32_t id() const { return id_; }
  virtual QWidget* widget() const = 0;

  // Puts the widget where the framework puts the control. Most widgets take
  // the rectangle as it is; a drop-down takes its closed height there.
  virtual void Place(const PixelRect& rect) {
    widget()->setGeometry(rect.left, rect.top, rect.width, rect.height);
  }

  // Shows `view` (text, states, rows) without reporting anything back.
  virtual void Sync(const ControlView& view, const IconLookup& icons) = 0;

  // Carries out `action` on the widget as a person would and returns the
  // action its new state stands for; nothing when this kind of widget has
  // no such gesture (the dialog then answers the action as given).
  virtual std::optional<DialogAction> Actuate(const DialogAction& action) = 0;

  // Fields of its own for the notes beside a picture (", \"list\": [...]"),
  // appended to the control's JSON object; most controls have none.
  virtual std::string NotesJson() const { return {}; }

  // The control's content is worked in a window of its own (a browser's),
  // so this one only mirrors it. Most controls have no such mode.
  virtual void SetElsewhere(bool elsewhere) { (void)elsewhere; }

 protected:
  // Reports a person's action unless the widget is being synced or actuated.
  void Report(const DialogAction& action) const {
    if (!quiet_) sink_(action);
  }
  DialogAction Make(ActionKind kind) const {
    DialogAction action;
    action.kind = kind;
    action.controlId = id_;
    return action;
  }

  // Set while the backend changes the widget itself.
  class Quiet {
   public:
    explicit Quiet(QtControl& control) : control_(control), was_(control.quiet_) { control_.quiet_ = true; }
    ~Quiet() { control_.quiet_ = was_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    QtControl& control_;
    bool was_;
  };

 private:
  std::uint32_t id_;
  ActionSink sink_;
  bool quiet_ = false;
};

// The widget for `view`'s kind, a child of `parent`. Never null: kinds
// without a widget of their own get an empty frame.
std::unique_ptr<QtControl> CreateQtControl(const ControlView& view, QWidget* parent, ActionSink sink);

// Per kind, in the file of what they wrap.
std::unique_ptr<QtControl> CreateQtButton(const ControlView& view, QWidget* parent, ActionSink sink);
std::unique_ptr<QtControl> CreateQtEdit(const ControlView& view, QWidget* parent, ActionSink sink);
std::unique_ptr<QtControl> CreateQtCombo(const ControlView& view, QWidget* parent, ActionSink sink);
std::unique_ptr<QtControl> CreateQtListBox(const ControlView& view, QWidget* parent, ActionSink sink);
std::unique_ptr<QtControl> CreateQtListView(const ControlView& view, QWidget* parent, ActionSink sink);
std::unique_ptr<QtControl> CreateQtTreeView(const ControlView& view, QWidget* parent, ActionSink sink);
std::unique_ptr<QtControl> CreateQtPicker(const ControlView& view, QWidget* parent, ActionSink sink);
std::unique_ptr<QtControl> CreateQtStatic(const ControlView& view, QWidget* parent, ActionSink sink);
std::unique_ptr<QtControl> CreateQtBrowser(const ControlView& view, QWidget* parent, ActionSink sink);

// The height the style draws a closed combo at in the dialog font, with an
// edit part or without (its rows do not change it).
int ClosedComboHeight(bool editable);

// Conversions shared by the widgets. A text a widget shows has its
// control characters replaced (visible_text.h); a window title has them
// taken out.
QString ToQString(const std::u16string& text);
QString ToQString(std::string_view utf8);
QString TitleQString(const std::u16string& text);
std::u16string ToU16(const QString& text);
// A dialog text with "\r\n" line breaks as the widget shows it, and back.
QString WidgetText(const std::u16string& text);
// "&Name" as Qt marks a mnemonic is the same; "&&" stays a literal "&".
QString MnemonicText(const std::u16string& text);

}  // namespace platform::dialogs::qt
