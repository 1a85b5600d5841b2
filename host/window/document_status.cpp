#include "host/window/document_status.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/host/text_convert.h"
#include "platform/host/ui_actions.h"

namespace varnex::window {
namespace {

using namespace platform::host;

// Whether the command named `name` is enabled; nothing when there is none.
std::optional<bool> CommandEnabled(const HostState& state, std::string_view name) {
  const Runnable found = FindRunnable(*state.ui, name, state.usesRibbon);
  if (found.element != nullptr) return IsEnabled(*found.element);
  if (found.item != nullptr) return IsEnabled(*found.item);
  if (found.button != nullptr) return IsEnabled(*found.button);
  return std::nullopt;
}

}  // namespace

std::string ServerOf(std::u16string_view address) {
  const std::size_t scheme = address.find(u"://");
  if (scheme == std::u16string_view::npos || scheme == 0) return {};
  const std::size_t start = scheme + 3;
  const std::size_t end = std::min(address.find_first_of(u"/?#", start), address.size());
  std::u16string_view authority = address.substr(start, end - start);
  // A user name (and password) never reaches the screen.
  if (const std::size_t at = authority.rfind(u'@'); at != std::u16string_view::npos)
    authority.remove_prefix(at + 1);
  if (authority.empty()) return {};
  return Utf8(address.substr(0, start)) + Utf8(authority);
}

DocumentStatus StatusOf(const HostState& state, const Document& document) {
  DocumentStatus status;
  status.unsavedChanges = document.modified;
  // The module names the document's address as it takes the document on,
  // inside the open itself: no later list (recent files) is waited for.
  status.server = ServerOf(document.sourceAddress);
  // "No unsaved changes" alone would hide an upload that failed: the edit
  // is then only in the local copy.
  if (!status.server.empty()) {
    if (document.lastUpload == platform::host::UploadOutcome::kNotReached) {
      status.lastSave = "Last save did not reach the server";
    } else if (document.lastUpload == platform::host::UploadOutcome::kNothingSent) {
      status.lastSave = "Last save was not sent to the server";
    }
  }
  const std::optional<bool> checkIn = CommandEnabled(state, "Check In");
  const std::optional<bool> checkOut = CommandEnabled(state, "Check Out");
  if (checkIn.value_or(false)) {
    status.checkOut = "checked out";
  } else if (checkOut.value_or(false)) {
    status.checkOut = "not checked out";
  }
  return status;
}

std::string StatusLine(const DocumentStatus& status) {
  std::string line = status.server.empty() ? "Local file" : "Server: " + status.server;
  if (!status.checkOut.empty())
    line += " | " + std::string(status.checkOut == "checked out" ? "Checked out" : "Not checked out");
  line += status.unsavedChanges ? " | Unsaved changes" : " | No unsaved changes";
  if (!status.lastSave.empty()) line += " | " + status.lastSave;
  return line;
}

}  // namespace varnex::window
