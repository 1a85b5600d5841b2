// The place lists of the classic Open and Save As menu items.
#pragma once

namespace tarnwick {

class COpenAndSaveMenuMgr {
 public:
  COpenAndSaveMenuMgr() = default;
  ~COpenAndSaveMenuMgr() = default;
};

}  // namespace tarnwick
