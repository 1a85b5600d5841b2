#include "plugin/shell/commands.h"

namespace tarnwick {

// The commands arrive with the document session; until then there is
// nothing to add, remove or relabel.
void BuildCommandUI() {}
void RemoveCommandUI() {}
void RelabelCommandUI() {}

}  // namespace tarnwick
