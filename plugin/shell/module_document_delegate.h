// The DocumentDelegate a started module installs: the dialogs of ui/ and
// the reach into the shell (the properties command, the message view, the
// site and recent file stores, the short error of a failed host call).
#pragma once

#include <memory>

#include "plugin/docs/document_delegate.h"

namespace tarnwick {

std::unique_ptr<DocumentDelegate> MakeModuleDocumentDelegate();

}  // namespace tarnwick
