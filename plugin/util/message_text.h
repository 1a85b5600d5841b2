// The module's texts: loading them and filling in their placeholders.
// Showing them is messages.h's.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/host_handles.h"

namespace tarnwick {

// The host's language resource the texts load from: the shell opens it at
// start and passes it here, and passes null before it closes it. Without
// one only the module's built-in texts are there.
void UseMessageLanguage(host::LanguageHandle language);

// The text of string `id` from the module's language resource; `out` stays
// unchanged when the host has no language service or the text is empty.
void LoadMessage(std::uint32_t id, std::u16string& out);
std::u16string LoadMessage(std::uint32_t id);

// Replaces the first "%d" of `pattern` with `number`.
std::u16string FormatWithNumber(const std::u16string& pattern, long long number);
// Replaces the first "%s" of `pattern` with `text`.
std::u16string FormatWithText(const std::u16string& pattern, const std::u16string& text);

}  // namespace tarnwick
