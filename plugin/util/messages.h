// Showing the module's texts in the host's message box; loading them is
// message_text.h's.
#pragma once

#include <cstdint>
#include <string>

#include "plugin/util/message_text.h"
#include "sdk/host_api.h"

namespace tarnwick {

// Message box styles the module uses.
inline constexpr std::uint32_t kMbOk = 0x00;
inline constexpr std::uint32_t kMbOkCancel = 0x01;
inline constexpr std::uint32_t kMbYesNoCancel = 0x03;
inline constexpr std::uint32_t kMbYesNo = 0x04;
inline constexpr std::uint32_t kMbIconError = 0x10;
inline constexpr std::uint32_t kMbIconQuestion = 0x20;
inline constexpr std::uint32_t kMbIconExclamation = 0x30;
inline constexpr std::uint32_t kMbIconInformation = 0x40;

// Buttons a message box answers with.
inline constexpr std::int32_t kIdOk = 1;
inline constexpr std::int32_t kIdCancel = 2;
inline constexpr std::int32_t kIdYes = 6;
inline constexpr std::int32_t kIdNo = 7;

// The host's message box; an empty caption means the host's title and a null
// owner the host's main window. Returns the button pressed.
std::int32_t ShowMessageBox(const std::u16string& text, const std::u16string& caption, std::uint32_t style,
                            host::WindowHandle owner);

void ShowWarning(std::uint32_t id, host::WindowHandle owner = nullptr);
void ShowError(std::uint32_t id, host::WindowHandle owner = nullptr);
// For the texts that end in "The error code is %d." or "The status code is %d.".
void ShowErrorCode(std::uint32_t id, long long number, host::WindowHandle owner = nullptr);
// A Yes/No question with one "%s"; the warning icon when `asWarning`.
std::int32_t AskWithText(std::uint32_t id, const std::u16string& text, bool asWarning,
                         host::WindowHandle owner = nullptr);
// String `id` with the given buttons and icon, owned by the main window.
std::int32_t AskById(std::uint32_t id, std::uint32_t buttons, std::uint32_t icon);

// Passes a new dialog through the host's language service.
void TranslateDialog(host::WindowHandle dialog, std::uint16_t templateId);

}  // namespace tarnwick
