// The `ui` command's account of the host's user interface: the menu bar,
// the toolbar and the ribbon, each item with its name, label and enabled
// state as its enable handler answers now.
#pragma once

#include <string>
#include <vector>

#include "platform/host/ui_model.h"

namespace varnex {

// One line per bar, menu, item, tab, panel and element; unnamed items show
// "-" for their name. The ribbon is listed only when `ribbonShown`.
std::vector<std::string> DescribeUi(const platform::host::UiModel& ui, bool ribbonShown);

}  // namespace varnex
