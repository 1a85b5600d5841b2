// The Kept Copies command: the local copies that hold changes the server
// never received, listed to open one read-only, save one to a folder or
// discard one. It is an item of the host's File menu on every host (the
// console's `kept` runs it), and on ribbon hosts also a place of the Open
// file page once a copy is kept.
#pragma once

#include "sdk/host_api.h"

namespace tarnwick {

// At start: the File menu item, and the place as soon as a copy is kept.
void AddKeptCopiesCommand();
// At unload: the File menu item goes.
void RemoveKeptCopiesCommand();
// The place of the Open file page, once (ribbon hosts only).
void OfferKeptCopiesOnFilePage();

// Shows the list until it is closed or a copy is opened.
void RunKeptCopiesCommand();

// Whether `document` shows a kept copy (opened from the list): its save is
// refused, so that the copy stays as it was, and the user is told why and
// what to do instead.
bool RefuseSaveOfKeptCopy(host::DocumentHandle document);

}  // namespace tarnwick
