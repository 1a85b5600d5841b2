// Reactions to the host's document events.
#pragma once

#include <cstdint>

#include "sdk/host_api.h"

namespace tarnwick {

void OnDocumentOpened(void* clientData, host::DocumentHandle document);
void OnDocumentSaved(void* clientData, host::DocumentHandle document, std::int32_t flag);
void OnBeforeClose(void* clientData, host::DocumentHandle document);
void OnFileClosed(void* clientData, const char16_t* path);
// 1: the save may proceed; 0: the host must not save.
int OnBeforeSave(void* clientData, host::DocumentHandle document);
void OnWillReload(void* clientData, host::DocumentHandle document);

}  // namespace tarnwick
