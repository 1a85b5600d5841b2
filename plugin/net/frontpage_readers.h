// Readers of FrontPage RPC answers and of _vti_inf.html, over the answer
// text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/net/web_service_records.h"

namespace tarnwick {

// Whether the user may edit the document (vti_canmaybeedit); true when
// the key is absent.
bool ReadCanMaybeEdit(std::u16string_view text);
// vti_sourcecontrolcheckedoutby: the rest of its line, character references
// decoded; nothing without it.
std::optional<std::u16string> ReadCheckedOutBy(std::u16string_view text);
// vti_username (not vti_usernames), as ReadCheckedOutBy; nothing without it.
std::optional<std::u16string> ReadUserName(std::u16string_view text);
// Whether a getDocsMetaInfo answer lists the document `leafName` (its
// "document_name=" ends with it): only then does a missing
// vti_sourcecontrolcheckedoutby mean that nobody holds it.
bool ReadListsDocument(std::u16string_view text, std::u16string_view leafName);
// vti_listname without its braces' escapes and line break. Raises
// FrontPageKeyMissing (code 1001) when the key is absent.
std::u16string ReadListName(std::u16string_view text);
// The major FrontPage version of _vti_inf.html; 14 when it names none.
std::int32_t ReadFrontPageVersion(std::u16string_view text);
// FPAuthorScriptUrl without its leading "_", which the callers put back
// as "/_"; empty without it.
std::u16string ReadAuthorScriptUrl(std::u16string_view text);

}  // namespace tarnwick
