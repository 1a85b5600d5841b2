// The four lifecycle callbacks given to the host in the handshake data.
#pragma once

namespace tarnwick {

int ExportTablesCallback();
int ImportAndRegisterCallback();
int InitCallback();
int UnloadCallback();

}  // namespace tarnwick
