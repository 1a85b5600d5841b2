#include "plugin/util/messages.h"

#include <vector>

#include "plugin/res/string_table.h"
#include "sdk/host_text.h"

namespace tarnwick {

namespace {

host::LanguageHandle& Language() {
  static host::LanguageHandle language = nullptr;
  return language;
}

// The module's own text: a question the host gave no text for is still
// asked in words.
void LoadBuiltInMessage(std::uint32_t id, std::u16string& out) {
  for (const res::StringResource& string : res::StringTable()) {
    if (string.id == id) out = string.text;
  }
}

}  // namespace

void UseMessageLanguage(host::LanguageHandle language) { Language() = language; }

void LoadMessage(std::uint32_t id, std::u16string& out) {
  const host::LanguageHandle language = Language();
  const std::int32_t size = host::HostLang::LoadString(language, id, nullptr, 0);
  if (size <= 0) return;
  std::vector<char16_t> buffer(static_cast<std::size_t>(size) + 1, u'\0');
  const std::int32_t length =
      host::HostLang::LoadString(language, id, buffer.data(), static_cast<std::int32_t>(buffer.size()));
  if (length <= 0) return;
  out.assign(buffer.data(), std::min<std::size_t>(static_cast<std::size_t>(length), buffer.size() - 1));
}

std::u16string LoadMessage(std::uint32_t id) {
  std::u16string text;
  LoadMessage(id, text);
  // The local string starts empty, so still being empty means the host gave nothing.
  if (text.empty()) LoadBuiltInMessage(id, text);
  return text;
}

namespace {

std::u16string ReplaceFirst(const std::u16string& pattern, std::u16string_view placeholder,
                            const std::u16string& value) {
  std::u16string text = pattern;
  // The search runs once on the pattern, so a "%s" inside `value` is left alone; a pattern without
  // the placeholder comes back unchanged.
  if (std::size_t at = text.find(placeholder); at != std::u16string::npos) {
    text.replace(at, placeholder.size(), value);
  }
  return text;
}

std::u16string DecimalText(long long number) {
  std::string ascii = std::to_string(number);
  // Digits and a minus sign are ASCII, so each char widens to the same character.
  return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

std::u16string FormatWithNumber(const std::u16string& pattern, long long number) {
  return ReplaceFirst(pattern, u"%d", DecimalText(number));
}

std::u16string FormatWithText(const std::u16string& pattern, const std::u16string& text) {
  return ReplaceFirst(pattern, u"%s", text);
}

std::int32_t ShowMessageBox(const std::u16string& text, const std::u16string& caption, std::uint32_t style,
                            host::WindowHandle owner) {
  std::u16string title = caption;
  if (title.empty()) {
    host::HostWideText hostTitle;
    host::HostApp::GetCaption(hostTitle.handle());
    title = hostTitle.Value();
  }
  if (owner == nullptr) owner = host::HostApp::GetMainWindow();
  return host::HostCursor::MessageBox(text.c_str(), style, title.c_str(), 0, owner);
}

void ShowWarning(std::uint32_t id, host::WindowHandle owner) {
  ShowMessageBox(LoadMessage(id), {}, kMbIconExclamation, owner);
}

void ShowError(std::uint32_t id, host::WindowHandle owner) {
  ShowMessageBox(LoadMessage(id), {}, kMbIconError, owner);
}

void ShowErrorCode(std::uint32_t id, long long number, host::WindowHandle owner) {
  ShowMessageBox(FormatWithNumber(LoadMessage(id), number), {}, kMbIconError, owner);
}

std::int32_t AskWithText(std::uint32_t id, const std::u16string& text, bool asWarning,
                         host::WindowHandle owner) {
  // Gives 0x34 with the warning icon and 0x24 with the question icon.
  const std::uint32_t style = kMbYesNo | (asWarning ? kMbIconExclamation : kMbIconQuestion);
  return ShowMessageBox(FormatWithText(LoadMessage(id), text), {}, style, owner);
}

std::int32_t AskById(std::uint32_t id, std::uint32_t buttons, std::uint32_t icon) {
  return ShowMessageBox(LoadMessage(id), {}, buttons | icon, nullptr);
}

void TranslateDialog(host::WindowHandle dialog, std::uint16_t templateId) {
  if (!host::HostLang::TranslateDialog.Available()) return;
  host::HostLang::TranslateDialog(dialog, templateId);
  host::HostCursor::PrepareDialog(dialog);
}

}  // namespace tarnwick
