// The plug-in's commands on the host's ribbon, menus and toolbar.
#pragma once

namespace tarnwick {

void BuildCommandUI();
void RemoveCommandUI();
void RelabelCommandUI();

}  // namespace tarnwick
