// The plug-in's commands on the host's ribbon, menus and toolbar.
#pragma once

#include <cstdint>

namespace tarnwick {

// Enable and execute handlers; `clientData` points to the command number.
int IsCommandEnabled(void* clientData);
void ExecuteCommand(void* clientData);

void BuildCommandUI();
void RemoveCommandUI();
void RelabelCommandUI();

}  // namespace tarnwick
