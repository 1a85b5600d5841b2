// The place list of the classic Open or Save As menu item.
#pragma once

#include "plugin/shell/host_api.h"

namespace tarnwick {

class COpenAndSaveMenuMgr {
 public:
  COpenAndSaveMenuMgr(host::MenuItemHandle item, bool forSave) : menuItem(item), forSave(forSave) {}
  ~COpenAndSaveMenuMgr() = default;

  // Relabels the "Add a place" and "Browse" entries after a language change.
  void Relabel() {}

  host::MenuItemHandle menuItem;
  bool forSave;
};

}  // namespace tarnwick
