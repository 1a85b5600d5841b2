// The sequences behind the document commands and the document events.
#pragma once

#include <cstdint>
#include <string>

#include "plugin/docs/document_choices.h"
#include "sdk/host_api.h"

namespace tarnwick {

class CSPDocInfo;

void RunCheckOutCommand(CSPDocInfo& session);
void RunCheckInCommand(CSPDocInfo& session);
// The version a check-in of `checkInType` makes of a check-out whose
// current version is major.minor, as the check-in dialog numbers its
// choices.
std::u16string CheckInVersionLabel(std::int32_t major, std::int32_t minor, CheckInType checkInType);

enum class SaveForCheckInOutcome {
  kServerUpToDate,  // nothing to save, or saved and uploaded
  kNotSaved,        // the host's save never reached the saved event
  kNotUploaded,     // saved, but the upload failed or was declined
};
// Brings the server copy up to date with `document` before a check-in:
// saves it through the host when it is modified (the save handler then
// uploads), or uploads the local copy again when its last save never
// reached the server. Shows no message of its own; the upload shows its.
SaveForCheckInOutcome SaveForCheckIn(CSPDocInfo& session, host::DocumentHandle document);
void RunDiscardCommand(CSPDocInfo& session);
// -1 when the properties could not be loaded or kept; 0 or 1 otherwise.
int EditDocumentProperties(CSPDocInfo& session);
// The document-properties command on the active document.
void RunDocumentPropertiesCommand();

// 1: the host may save; 0: it must not.
int CheckOutBeforeSave(CSPDocInfo* session);
void SaveToServer(CSPDocInfo& session);
void OfferCheckInOnClose(CSPDocInfo& session);
// The document left its server copy (save as elsewhere): offers a discard
// and forgets the session.
void DetachFromServer(CSPDocInfo& session);

}  // namespace tarnwick
