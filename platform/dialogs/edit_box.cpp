/*
 * Keeps an edit control's selection in step with its text, for changes made by the program and by
 * the user. The text lives in the base Control; the selection is a pair of UTF-16 offsets with
 * start not after end. The user's paths check style and length limit first and then send
 * kEditChanged, while SetText and ReplaceSel do neither themselves.
 */
#include "platform/dialogs/edit_box.h"

#include <algorithm>

namespace platform::dialogs {
namespace {

// LF and lone CR become CR LF; CR LF stays.
std::u16string WithCrLf(std::u16string_view text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      out += u"\r\n", ++i;
    } else if (text[i] == u'\n' || text[i] == u'\r') {
      out += u"\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

void EditBox::SetText(std::u16string_view text) {
  Control::SetText(text);
  selStart_ = selEnd_ = 0;
}

// A negative end means the end of the text, so (0, -1) selects everything. Offsets past the end
// are cut back and reversed ones swapped: (5, 2) becomes 2 to 5.
void EditBox::SetSel(int start, int end) {
  const std::size_t size = GetText().size();
  selStart_ = std::min<std::size_t>(start < 0 ? 0 : static_cast<std::size_t>(start), size);
  selEnd_ = end < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(end), size);
  if (selEnd_ < selStart_) std::swap(selStart_, selEnd_);
}

void EditBox::ReplaceSel(std::u16string_view text) {
  std::u16string contents = GetText();
  // Clamped again in case the text has become shorter since the selection was set; replace()
  // throws when the start lies past the end.
  selStart_ = std::min(selStart_, contents.size());
  selEnd_ = std::min(selEnd_, contents.size());
  contents.replace(selStart_, selEnd_ - selStart_, text);
  // Calls the base version because EditBox::SetText would move the caret back to 0.
  Control::SetText(contents);
  selStart_ = selEnd_ = selStart_ + text.size();
}

void EditBox::SetReadOnly(bool readOnly) {
  ModifyStyle(kStyleReadOnly, readOnly ? std::uint32_t{kStyleReadOnly} : 0u);
}

std::string EditBox::UserSetText(std::u16string_view text) {
  if (IsReadOnly()) return Refusal("text (read-only)");
  const bool hasBreak = text.find_first_of(u"\r\n") != std::u16string_view::npos;
  if (hasBreak && !IsMultiLine()) return Refusal("line breaks (single line)");
  if (HasStyle(kStyleNumber) &&
      std::any_of(text.begin(), text.end(), [](char16_t c) { return c < u'0' || c > u'9'; })) {
    return Refusal("anything but digits");
  }
  std::u16string typed = IsMultiLine() ? WithCrLf(text) : std::u16string(text);
  // The limit counts UTF-16 units after line breaks are widened, and 0 means none. With limit 3,
  // "ab\ncd" becomes "ab\r\ncd", is cut to "ab\r" and ends as "ab".
  if (limit_ != 0 && typed.size() > limit_) {
    typed.resize(limit_);
    // Never leave half a line break or half a surrogate pair.
    if (!typed.empty() && (typed.back() == u'\r' || (typed.back() >= 0xD800 && typed.back() <= 0xDBFF))) {
      typed.pop_back();
    }
  }
  Control::SetText(typed);
  selStart_ = selEnd_ = typed.size();
  Notify(ControlEventKind::kEditChanged);
  return {};
}

// True means the edit box used up the key, so PressKey goes on to no button.
bool EditBox::UserEnter() {
  if (!IsMultiLine() || !HasStyle(kStyleWantReturn) || IsReadOnly()) return false;
  // The break adds two units and the selection it replaces gives its own back. With limit 10 and 9
  // units, 9 + 2 = 11 does not fit, but with one unit selected 10 does. A full box still swallows
  // Enter, so that it does not press the default button.
  if (limit_ != 0 && GetText().size() - (selEnd_ - selStart_) + 2 > limit_) return true;
  ReplaceSel(u"\r\n");
  Notify(ControlEventKind::kEditChanged);
  return true;
}

void EditBox::Describe(ControlView& view) const {
  view.readOnly = IsReadOnly();
  view.multiLine = IsMultiLine();
  view.password = HasStyle(kStylePassword);
  // Clears text already placed in the view, so the backend learns that this is a password box but
  // not what it holds.
  if (view.password) view.text.clear();
}

}  // namespace platform::dialogs
