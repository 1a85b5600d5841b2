// The dialogs of the document commands, as their callers see them.
#pragma once

#include <cstdint>
#include <string>

#include "plugin/docs/document_choices.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CSPDocInfo;

struct CheckInAnswer {
  std::int32_t result = 2;  // 1 OK, 2 Cancel
  CheckInType checkInType = CheckInType::kMajor;
  std::u16string comment;
  bool keepCheckedOut = false;
};

// The check-in dialog for the current version (major, minor) of a library
// with `versioningMode`.
CheckInAnswer RunCheckInDialog(std::int32_t major, std::int32_t minor, host::WindowHandle owner,
                               VersioningMode versioningMode);

struct CheckOutPromptAnswer {
  std::int32_t result = 2;  // 1 OK, 2 Cancel
  OpenChoice openChoice = OpenChoice::kOpen;
};

// The prompt at open: "Check Out and Open", "Open" or Cancel.
CheckOutPromptAnswer RunCheckOutPrompt(const std::u16string& fileName, const std::u16string& source,
                                       host::WindowHandle owner);

// The prompt before saving a document that is not checked out; 1 for OK.
std::int32_t RunCheckOutPromptWhenSave(host::WindowHandle owner);

// The document properties dialog over the session's metadata; 1 for OK.
std::int32_t RunDocumentPropertiesDialog(CSPDocInfo& session, bool applyDefaults, host::WindowHandle owner);

// The properties dialog before a new upload: the columns' defaults filled
// in, then shown again (a new dialog, after message 1112) for as long as
// the user presses OK while a required property is empty. 1 when the
// upload may go ahead, 2 when the user cancelled. Without `applyDefaults`
// (a file that is being replaced) the values stay as the server holds them.
std::int32_t RunPropertiesBeforeUpload(CSPDocInfo& session, host::WindowHandle owner,
                                       bool applyDefaults = true);

}  // namespace tarnwick
