// The sequences behind the document commands and the document events.
#pragma once

#include <cstdint>

#include "plugin/shell/host_api.h"

namespace tarnwick {

class CSPDocInfo;

void RunCheckOutCommand(CSPDocInfo& session);
void RunCheckInCommand(CSPDocInfo& session);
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
