#include "plugin/shell/host_entry.h"

#include "plugin/res/string_ids.h"
#include "plugin/util/messages.h"

namespace tarnwick {

namespace {

std::uint64_t failedEntries = 0;

}  // namespace

std::uint64_t FailedHostEntryCount() noexcept { return failedEntries; }

void ReportFailedHostEntry(HostEntryKind kind) noexcept {
  ++failedEntries;
  if (kind != HostEntryKind::kUserAction) return;
  try {
    ShowError(res::kStrUnexpectedFailure);
  } catch (...) {
    // Out of memory even for the message: the host gets its failure value.
  }
}

}  // namespace tarnwick
