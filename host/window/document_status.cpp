/*
 * Works out what can be said about a document from the host's own state, without a request to a
 * server. StatusOf compares the file's name with the recent entries to find a server address, and
 * takes the check-out state from which of two commands is enabled. StatusLine then turns that
 * result into one line of text, leaving out the check-out part when it is unknown.
 */
#include "host/window/document_status.h"

#include <QUrl>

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

DocumentStatus StatusOf(const HostState& state, const Document& document) {
  DocumentStatus status;
  status.unsavedChanges = document.modified;
  // The local copy keeps the server file's name; the recent entry names its server.
  const QString fileName = QString::fromStdString(document.path.filename().string());
  // The first recent entry with the same file name, ignoring case, decides; without one the server
  // stays empty and StatusLine says "Local file".
  for (const RecentGroup& group : state.recentGroups) {
    for (const RecentItem& item : group.items) {
      const QUrl address(QString::fromStdString(Utf8(item.address)));
      if (!address.isValid() ||
          address.fileName(QUrl::FullyDecoded).compare(fileName, Qt::CaseInsensitive) != 0) {
        continue;
      }
      // Scheme, host and port remain; a user name or password in the address must not reach the
      // status line.
      status.server =
          address.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
              .toString()
              .toStdString();
      break;
    }
    if (!status.server.empty()) break;
  }
  const std::optional<bool> checkIn = CommandEnabled(state, "Check In");
  const std::optional<bool> checkOut = CommandEnabled(state, "Check Out");
  // A command that is missing counts as disabled here. With both disabled, checkOut stays empty.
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
  return line;
}

}  // namespace varnex::window
