// Closing documents the way a user expects: a document with unsaved
// changes is not closed without a word. The host asks "save changes?"
// (Yes / No / Cancel): Yes saves through the normal save (the plug-ins'
// before-save and saved events run) and closes, No closes without saving,
// Cancel keeps the document open. A save that fails or is stopped keeps
// it open too.
//
// Once the input has ended, or the process was asked to end, nothing can
// be asked any more: a modified document is closed without saving, and
// the loss is reported on the error stream.
#pragma once

#include <string>

#include "host/host_session.h"

namespace varnex {

enum class CloseOutcome { kClosed, kKeptOpen };

// The line a successful save is reported with: "saved PATH", or, when a
// plug-in kept the document marked as changed (its changes did not go where
// the plug-in keeps the document), "written to PATH, still changed".
std::string SavedLine(const platform::host::Document& document);

// Closes `document` (the close events run), asking first when it has
// unsaved changes. Reports on the console.
CloseOutcome CloseDocument(HostSession& session, platform::host::Document& document);

// Closes every open document as CloseDocument does. False when one was
// kept open: the quit is called off.
bool CloseAllDocuments(HostSession& session);

}  // namespace varnex
