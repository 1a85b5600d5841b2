// What the user does on a file page: naming an entry by its number or its
// label, and working the page a site entry shows.
#pragma once

#include <optional>
#include <string_view>

#include "host/host_session.h"
#include "platform/host/ui_model.h"

namespace varnex {

// The entry `choice` names on `page`, counted from 1 over the places and
// then the site entries: a number, or (in double quotes or not) a place's
// name or a site entry's name or title. Nothing when none matches.
std::optional<int> FindFilePageChoice(const platform::host::FilePage& page, std::string_view choice);

// The host window the site entries' pages are made in, created on first use.
void* FilePageWindow(HostSession& session);

// Lets the user act on the page shown in `window` (a modeless dialog) with
// the dialog actions until "cancel" leaves it or a handler closes it.
void ActOnSitePage(HostSession& session, void* window);

}  // namespace varnex
