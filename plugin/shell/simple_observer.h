// Base of the objects that show a site's recent folders (menus, file pages)
// and must be told when they change.
#pragma once

#include <string>

namespace tarnwick {

class SiteStore;

class CSimpleObserver {
 public:
  // Appends this object to `store`'s observers; `store` must outlive it.
  explicit CSimpleObserver(SiteStore& store);
  // The same with the process's SiteStore.
  CSimpleObserver();
  // Removes this object's first occurrence from the observers.
  virtual ~CSimpleObserver();
  CSimpleObserver(const CSimpleObserver&) = delete;
  CSimpleObserver& operator=(const CSimpleObserver&) = delete;

  // The recent folders of `site` (a site address) changed. Does nothing here.
  virtual void Update(const std::u16string& site);

 private:
  SiteStore& store_;
};

}  // namespace tarnwick
