#include "platform/dialogs/dialog_transcript.h"

#include "platform/dialogs/control.h"
#include "platform/dialogs/dialog_action.h"
#include "platform/dialogs/text_convert.h"

namespace platform::dialogs {
namespace {

std::string Quoted(const std::u16string& text) { return QuoteTranscriptText(Utf8FromUtf16(text)); }

// Kinds whose line shows no text of their own.
bool ShowsText(ControlKind kind) {
  switch (kind) {
    case ControlKind::kSeparator:
    case ControlKind::kListView:
    case ControlKind::kTreeView:
    case ControlKind::kListBox:
    case ControlKind::kCustom:
    case ControlKind::kBrowser:
    case ControlKind::kIcon:
    case ControlKind::kPicture:
      return false;
    default:
      return true;
  }
}

std::string ControlLine(const ControlView& control) {
  std::string line = "  " + std::to_string(control.id) + " " + ControlKindName(control.kind);
  if (ShowsText(control.kind)) line += " " + Quoted(control.text);
  if ((control.kind == ControlKind::kIcon || control.kind == ControlKind::kPicture) &&
      !control.text.empty()) {
    line += " " + Utf8FromUtf16(control.text);
  }
  if (!control.columns.empty()) {
    line += " columns";
    for (const auto& column : control.columns) line += " " + Quoted(column);
  }
  if (control.checked) line += *control.checked ? " checked" : " unchecked";
  if (control.multiLine) line += " multiline";
  if (control.readOnly) line += " readonly";
  if (control.password) line += " password";
  if (control.isDefault) line += " default";
  if (!control.enabled) line += " disabled";
  if (control.focused) line += " focused";
  return line;
}

std::string RowLine(const ControlView& control, std::size_t index, const RowView& row) {
  std::string line =
      "    " + std::string(static_cast<std::size_t>(row.level) * 2, ' ') + std::to_string(index);
  for (const auto& cell : row.cells) line += " " + Quoted(cell);
  if (control.hasImages && row.image >= 0) line += " image " + std::to_string(row.image);
  if (row.checked) line += *row.checked ? " checked" : " unchecked";
  if (row.expanded) line += " expanded";
  if (row.selected) line += " selected";
  return line;
}

// A web page's item: `N input TYPE "NAME" "VALUE"`, `N button "CAPTION"` or
// `text "TEXT"`. A password's text is never written, whatever the view holds.
std::string PageItemLine(std::size_t number, const PageItemView& item) {
  if (item.kind == PageItemView::Kind::kText) return "  text " + Quoted(item.value);
  std::string line = "  " + std::to_string(number);
  if (item.kind == PageItemView::Kind::kButton) return line + " button " + Quoted(item.value);
  const bool secret = item.type == u"password";
  return line + " input " + Utf8FromUtf16(item.type) + " " + Quoted(item.name) + " " +
         (secret ? std::string("\"\"") : Quoted(item.value));
}

}  // namespace

std::string DialogHeaderLine(const DialogView& view) {
  return "dialog " + std::to_string(view.templateId) + " " + Quoted(view.caption);
}

std::vector<std::vector<std::string>> DialogControlBlocks(const DialogView& view) {
  std::vector<std::vector<std::string>> blocks;
  for (const ControlView& control : view.controls) {
    std::vector<std::string> block;
    if (!control.visible) {
      block.push_back("  " + std::to_string(control.id) + " hidden");
    } else if (control.kind == ControlKind::kBrowser) {
      // The page's items stand for the control; one block, so that a
      // change of page redraws them all.
      std::size_t number = 0;
      for (const PageItemView& item : control.pageItems) {
        if (item.kind != PageItemView::Kind::kText) ++number;
        block.push_back(PageItemLine(number, item));
      }
    } else {
      block.push_back(ControlLine(control));
      for (std::size_t i = 0; i < control.rows.size(); ++i)
        block.push_back(RowLine(control, i, control.rows[i]));
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::string MessageBoxButtonWords(std::uint32_t style) {
  switch (style & kMessageBoxButtonMask) {
    case kMessageBoxOkCancel:
      return "ok/cancel";
    case kMessageBoxYesNoCancel:
      return "yes/no/cancel";
    case kMessageBoxYesNo:
      return "yes/no";
    default:
      return "ok";
  }
}

std::string MessageBoxLine(const MessageBoxView& box) {
  std::string icon;
  switch (box.style & kMessageBoxIconMask) {
    case kMessageBoxIconError:
      icon = "error ";
      break;
    case kMessageBoxIconQuestion:
      icon = "question ";
      break;
    case kMessageBoxIconWarning:
      icon = "warning ";
      break;
    case kMessageBoxIconInformation:
      icon = "information ";
      break;
    default:
      break;
  }
  return "[" + icon + MessageBoxButtonWords(box.style) + "] " +
         OneLineTranscriptText(Utf8FromUtf16(box.text));
}

std::string CredentialPromptLine(const CredentialPromptView& prompt) {
  return "[credentials] " + OneLineTranscriptText(prompt.message);
}

}  // namespace platform::dialogs
