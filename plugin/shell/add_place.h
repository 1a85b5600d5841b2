// The add-a-place flow of the Open and Save As places.
#pragma once

namespace tarnwick {

// Asks for a site address (COpenOnlineAccountDlg) until one answers the
// site check or the user cancels; a new site joins SiteStore, its pages the
// file pages and its folder CurrentLocation. Then the online file browser
// opens there (the save variant when `forSave`).
void AddPlace(bool forSave);

}  // namespace tarnwick
