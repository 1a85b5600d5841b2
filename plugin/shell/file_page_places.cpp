#include "plugin/shell/file_page_places.h"

namespace tarnwick {

// The places arrive with the site stores and the online file browser.
void RegisterFilePagePlaces() {}
void ReleaseFilePagePages() {}

}  // namespace tarnwick
