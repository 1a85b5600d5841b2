// The add-a-place flow of the Open and Save As places.
#pragma once

namespace tarnwick {

// Asks for a site address (COpenOnlineAccountDlg) until one answers the
// site check or the user cancels; a new site joins SiteStore and its folder
// CurrentLocation, and the site gets its pages on the file pages unless it
// has them. Then the online file browser opens there (the save variant
// when `forSave`).
void AddPlace(bool forSave);

}  // namespace tarnwick
