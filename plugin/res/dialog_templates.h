// The module's dialog templates, as the module resources list them.
#pragma once

#include <span>

#include "platform/dialogs/dialog_template.h"

namespace tarnwick::res {

// Every dialog template of the module, ordered by id, ids unique. The
// templates are static and live as long as the module.
std::span<const platform::dialogs::DialogTemplate> DialogTemplates();

}  // namespace tarnwick::res
