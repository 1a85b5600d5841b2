/*
 * Binds an object's place in a SiteStore's observer list to its lifetime, so the store is not left
 * pointing at a destroyed observer.
 */
#include "plugin/shell/simple_observer.h"

#include "plugin/shell/site_store.h"

namespace tarnwick {

CSimpleObserver::CSimpleObserver(SiteStore& store) : store_(store) { store_.AddObserver(this); }

CSimpleObserver::CSimpleObserver() : CSimpleObserver(SiteStore::Process()) {}

CSimpleObserver::~CSimpleObserver() { store_.RemoveObserver(this); }

void CSimpleObserver::Update(const std::u16string&) {}

}  // namespace tarnwick
