#include "platform/dialogs/dialog_transcript.h"

#include "platform/dialogs/control.h"
#include "platform/dialogs/dialog_action.h"
#include "platform/dialogs/text_convert.h"

namespace platform::dialogs {
namespace {

std::string Quoted(const std::u16string& text) { return QuoteTranscriptText(Utf8FromUtf16(text)); }

// Kinds whose line shows no text of their own.
bool ShowsText(ControlKind kind) {
  // Icons and pictures are listed here because ControlLine writes their text itself, without
  // quotes. A kind missing from the list gets a quoted text, even an empty one.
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
  if (!control.filter.empty()) line += " filter " + Quoted(control.filter);
  return line;
}

// The index counts all rows of the control whatever their depth, which is the ROW that actions
// take. Only the indent shows depth: level 2 gives 4 + 2 * 2 = 8 spaces. The level must not be
// negative, as the cast would turn it into a huge count.
std::string RowLine(const ControlView& control, std::size_t index, const RowView& row) {
  std::string line =
      "    " + std::string(static_cast<std::size_t>(row.level) * 2, ' ') + std::to_string(index);
  for (const auto& cell : row.cells) line += " " + Quoted(cell);
  // Both tests matter: a row may hold an index although its control shows no images, and -1 means
  // no image.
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

// `head` followed by the first line of `text`, then its further lines
// indented. CR LF, LF and CR each end a line.
std::vector<std::string> BracketedLines(std::string head, std::string_view text) {
  // The list starts with the head, so lines.back() is valid from the first character on. Empty
  // text yields the head alone, and text that ends in a break yields a last line of two spaces.
  std::vector<std::string> lines{std::move(head)};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // Skips the LF of a CR LF pair, which would otherwise count as a second break and add an
      // empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back("  ");
    } else {
      lines.back() += c;
    }
  }
  return lines;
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
      // A hidden control still gets a line, so that a caller comparing blocks can tell that it has
      // gone.
      block.push_back("  " + std::to_string(control.id) + " hidden");
    } else if (control.kind == ControlKind::kBrowser) {
      // The page's items stand for the control; one block, so that a
      // change of page redraws them all.
      std::size_t number = 0;
      for (const PageItemView& item : control.pageItems) {
        // Texts take no number, so the buttons and inputs after them stay in step with the ids the
        // user types: input, input, text, button are numbered 1, 2, none, 3. The number passed
        // along for a text is ignored.
        if (item.kind != PageItemView::Kind::kText) ++number;
        block.push_back(PageItemLine(number, item));
      }
    } else {
      block.push_back(ControlLine(control));
      for (std::size_t i = 0; i < control.rows.size(); ++i)
        block.push_back(RowLine(control, i, control.rows[i]));
    }
    // Added even when empty, as for a page without items, so that block i belongs to control i of
    // the view.
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::string MessageBoxButtonWords(std::uint32_t style) {
  // The mask drops the icon bits: style 0x24 leaves 0x04, "yes/no". An unknown button value reads
  // as "ok".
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

std::vector<std::string> MessageBoxLines(const MessageBoxView& box) {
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
  // The icon word carries its own trailing space, so a box without an icon gets no gap: 0x24 gives
  // "[question yes/no] " and 0x04 gives "[yes/no] ".
  return BracketedLines("[" + icon + MessageBoxButtonWords(box.style) + "] ", Utf8FromUtf16(box.text));
}

std::vector<std::string> CredentialPromptLines(const CredentialPromptView& prompt) {
  return BracketedLines("[credentials] ", prompt.message);
}

std::vector<std::string> DialogHelpLines(const DialogView& view) {
  std::vector<std::string> lines = {
      "actions (ID is a control's number, ROW counts from 0):",
      "  click ID              press a button, check box or radio button",
      "  set ID TEXT           type TEXT into an edit or combo box (\\n: line break; \"TEXT\" keeps spaces)",
      "  check ID, uncheck ID  tick or untick a check box",
      "  select ID ROW...      choose rows of a list, combo box or tree; select ID \"TEXT\" by its text",
      "  toggle ID ROW         tick or untick the check box of a row",
      "  dblclick ID [ROW]     double-click a control or a row; dblclick ID \"TEXT\" by its text",
      "  key ID enter, key ID esc   press Enter or Esc in a control",
      "  focus ID              move the focus to a control",
      "  filter TEXT           show only the rows of the long list containing TEXT (filter alone: all)",
      "controls of dialog " + std::to_string(view.templateId) + ":"};
  for (const auto& block : DialogControlBlocks(view)) lines.insert(lines.end(), block.begin(), block.end());
  return lines;
}

}  // namespace platform::dialogs
