// What the status line says about the active document: its server, its
// check-out state and its pending changes, read from what the host knows
// (the address a plug-in gave for the document, the commands' enabled
// states the module gives it, and the document's own modified mark).
#pragma once

#include <string>

#include "platform/host/host_state.h"

namespace varnex::window {

struct DocumentStatus {
  std::string server;    // "http://host:port", or empty for a local file
  std::string checkOut;  // "checked out", "not checked out" or empty
  bool unsavedChanges = false;
  // Said only when the last save of a server document stayed local.
  std::string lastSave;
};

DocumentStatus StatusOf(const platform::host::HostState& state, const platform::host::Document& document);

// The scheme and authority of `address` ("https://host:port" of
// "https://host:port/sites/x/a.pdf"), without any user name; empty when
// the address names no server.
std::string ServerOf(std::u16string_view address);

// "Server: ... | Checked out | Unsaved changes", as the status line shows it,
// then the last save when it did not reach the server.
std::string StatusLine(const DocumentStatus& status);

}  // namespace varnex::window
