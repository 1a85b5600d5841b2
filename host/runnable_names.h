// The names `run` and `tip` take for the host's menu items, ribbon elements
// and toolbar buttons when a person's spelling is not exact: the same keys
// with the case of letters ignored, and the nearest name to a mistyped one.
// Keys are a name, or a label without its "&" marks, joined by ">" as
// FindRunnable (platform/host/ui_actions.h) takes them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/ui_model.h"

namespace varnex {

struct CaseFreeMatches {
  // The spellings of the typed keys that name something, each as FindRunnable
  // takes it; one entry when every match is spelled alike.
  std::vector<std::string> spellings;
  // The whole key path of every match, for telling them apart.
  std::vector<std::string> paths;
};

// What `typed` names when the case of its letters is ignored. The ribbon
// counts only when `ribbonShown`.
CaseFreeMatches MatchIgnoringCase(const platform::host::UiModel& ui, std::string_view typed,
                                  bool ribbonShown);

// The label (or name) of an item, element or button nearest to `typed` by
// platform/dialogs/nearest_word.h (case and blanks not counting); for a
// path, its last key is compared. Nothing when none is clearly nearest.
std::optional<std::string> NearestRunnable(const platform::host::UiModel& ui, std::string_view typed,
                                           bool ribbonShown);

}  // namespace varnex
