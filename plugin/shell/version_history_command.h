// The Version History command: the versions of the active document, one of
// them opened read-only or restored.
#pragma once

namespace tarnwick {

class CSPDocInfo;

// Whether the command is offered for `session`: a document (not a version
// of one) that has arrived, in a library not known to keep no versions.
bool CanShowVersionHistory(const CSPDocInfo& session);
void RunVersionHistoryCommand(CSPDocInfo& session);

}  // namespace tarnwick
