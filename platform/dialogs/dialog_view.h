// What a backend is shown: a snapshot of a dialog's state, a message box,
// a credential prompt. Plain data, so that a backend never reaches into a
// dialog and a dialog never knows how it is drawn.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/geometry.h"
#include "platform/dialogs/image_list.h"
#include "platform/dialogs/window_message.h"

namespace platform::dialogs {

// One row of a list view, list box, combo list or tree view.
struct RowView {
  std::vector<std::u16string> cells;  // column texts; one cell for lists without columns
  int image = -1;                     // image-list index, -1 for none
  int level = 0;                      // tree depth (0 for roots)
  bool selected = false;
  std::optional<bool> checked;  // set when the row has a check box
  bool expanded = false;        // tree items with children
};

// One fillable input, button or form text of a web page shown in a
// kBrowser control. Inputs and buttons are numbered from 1; texts are not.
struct PageItemView {
  enum class Kind { kInput, kButton, kText };
  Kind kind = Kind::kInput;
  std::u16string type;   // inputs: "text", "password", ...
  std::u16string name;   // inputs: the field name
  std::u16string value;  // inputs: the text (never a password's); buttons: the caption; texts: the text
};

struct ControlView {
  std::uint32_t id = 0;
  ControlKind kind = ControlKind::kLabel;
  std::u16string text;  // caption, edit text, combo text, picker text; password edits: empty
  PixelRect rect;
  bool visible = false;
  bool enabled = true;
  bool focused = false;
  bool isDefault = false;       // the dialog's default push button
  std::optional<bool> checked;  // check boxes and radio buttons
  bool readOnly = false;
  bool multiLine = false;
  bool password = false;
  bool hasImages = false;               // rows carry images
  std::vector<ImageSource> images;      // what the rows' image indexes stand for
  std::vector<std::u16string> columns;  // list view headers (empty when hidden)
  std::vector<RowView> rows;            // of a filtered list: the rows the filter lets through
  bool filterable = false;              // the list `filter TEXT` narrows
  std::u16string filter;                // the text it is narrowed to, empty for none
  std::vector<PageItemView> pageItems;  // kBrowser: numbered from 1
};

struct DialogView {
  std::uint64_t instance = 0;  // one per modal run, so that nested and repeated runs are told apart
  std::uint32_t templateId = 0;
  const void* module = nullptr;  // the template's module, whose icons the controls name
  WindowId window = nullptr;     // the dialog's window, for the messages a backend posts to it
  std::u16string caption;
  bool child = false;                 // a page drawn inside its parent window, not a window of its own
  PixelRect client;                   // client area in pixels
  std::vector<ControlView> controls;  // every control, in template order

  // The control `id`, or null.
  const ControlView* Find(std::uint32_t id) const;
};

// Message box style bits and results, as the host passes them.
inline constexpr std::uint32_t kMessageBoxButtonMask = 0x0F;
inline constexpr std::uint32_t kMessageBoxOk = 0x00;
inline constexpr std::uint32_t kMessageBoxOkCancel = 0x01;
inline constexpr std::uint32_t kMessageBoxYesNoCancel = 0x03;
inline constexpr std::uint32_t kMessageBoxYesNo = 0x04;
inline constexpr std::uint32_t kMessageBoxIconMask = 0xF0;
inline constexpr std::uint32_t kMessageBoxIconError = 0x10;
inline constexpr std::uint32_t kMessageBoxIconQuestion = 0x20;
inline constexpr std::uint32_t kMessageBoxIconWarning = 0x30;
inline constexpr std::uint32_t kMessageBoxIconInformation = 0x40;
inline constexpr std::int32_t kResultOk = 1;
inline constexpr std::int32_t kResultCancel = 2;
inline constexpr std::int32_t kResultYes = 6;
inline constexpr std::int32_t kResultNo = 7;

struct MessageBoxView {
  std::u16string text;  // "\r\n" separates lines
  std::u16string caption;
  std::uint32_t style = 0;
  WindowId owner = nullptr;
};

// The answer a message box gives when nobody can answer it (end of input,
// no backend): Cancel where there is a Cancel button, No for Yes/No, OK
// for OK alone.
std::int32_t MessageBoxDeclined(std::uint32_t style);

// True when `result` is one of the buttons of `style`.
bool MessageBoxOffers(std::uint32_t style, std::int32_t result);

struct CredentialPromptView {
  std::string message;    // e.g. "Connecting to sp.example.com."
  std::string target;     // the server
  std::string errorText;  // why the last attempt failed, or empty
  std::string userName;   // pre-filled user name, or empty
  bool passwordPrefilled = false;
};

enum class CredentialPromptOutcome { kSubmitted, kCancelled, kFailed };

struct CredentialPromptAnswer {
  CredentialPromptOutcome outcome = CredentialPromptOutcome::kCancelled;
  std::string userName;  // as typed ("name", "DOMAIN\name" or "name@domain")
  std::string password;  // the holder wipes it after use
};

}  // namespace platform::dialogs
