// The SharePoint place on the host's Open and Save As file pages.
#pragma once

namespace tarnwick {

void RegisterFilePagePlaces();
void ReleaseFilePagePages();

}  // namespace tarnwick
