/*
 * Holds the plug-in's English user-interface texts as one compile-time array that pairs each
 * identifier with a UTF-16 literal, and hands the whole array out as a read-only view. The array
 * takes its length from its entries, so adding a text needs no count to be changed. Many texts are
 * printf-style templates: the kind and order of their %s and %d marks are a contract with the code
 * that fills them in, as in the busy-server text, which takes a server, a number of tries and then
 * seconds. Rewording must keep those marks in the same order.
 */
#include "plugin/res/string_table.h"

#include <array>

#include "plugin/res/string_ids.h"

namespace tarnwick::res {
namespace {

// "\r\n" is the line break of message boxes; leading blanks, dots and
// double blanks are part of the texts (some are appended to other text).
constexpr std::array kStrings{
    StringResource{kStrCheckedOutByOtherAskLocalCopy,
                   u" has been checked out by another user.\r\n"
                   u"Would you like to download and open a local copy of the document?"},
    StringResource{kStrCheckInMenuLabel, u"&Check In"},
    StringResource{kStrCheckedOutByOtherCannotCheckOut,
                   u" has been checked out by another user.\r\n"
                   u"You cannot check it out until the other user has checked it in."},
    StringResource{kStrSharePointMenuTitleEditor, u"&SharePoint"},
    StringResource{kStrCheckOutMenuLabel, u"Check Ou&t"},
    StringResource{kStrAskOverwriteServerVersion,
                   u"Saving this document will overwrite the current version on the SharePoint server.\r\n"
                   u"Would you like to continue?"},
    StringResource{kStrDiscardCheckOutMenuLabel, u"&Discard Check Out"},
    StringResource{kStrCheckOutTipRibbon,
                   u"Tip: When finished with the file, you can check it in using the SHARE tab."},
    StringResource{kStrPrepareDocPropertiesMenuLabel, u"&Prepare Document Properties"},
    StringResource{kStrSaveRefusedCheckedOutByOther,
                   u"The document could not be saved as it is checked out by another user."},
    StringResource{kStrConfirmDiscardCheckOut,
                   u"The checkout for this file will be discarded and any changes will not be saved to the "
                   u"SharePoint server."},
    StringResource{kStrAskDiscardWhenDetached,
                   u"The document is checked out to you. Would you like to discard\r\n"
                   u"the check out and allow other users to edit the document?"},
    StringResource{
        kStrAskCheckInBeforeClose,
        u"Do you want to check in the file before closing to make changes available to other users?"},
    StringResource{kStrCheckInBeforeCloseFile, u"File: %s"},
    StringResource{kStrPropertyColumnHeader, u"Column"},
    StringResource{kStrValueColumnHeader, u"Value"},
    StringResource{kStrCheckInNetworkError,
                   u"The document could not be checked in due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrCheckInServerError,
                   u"The document could not be checked  in due to a server error.\r\n"
                   u"Please contact the server administrator. \r\n"
                   u"The status code is %d."},
    StringResource{
        kStrCheckInFailed,
        u"The document could not be checked in. Please make sure the document has been checked out."},
    StringResource{kStrCheckInSucceeded, u"The document has been checked in successfully."},
    StringResource{kStrUploadUnknownError, u"The document could not be uploaded due to an unknown error."},
    StringResource{kStrUploadNetworkError,
                   u"The document could not be uploaded due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrUploadServerError,
                   u"The document could not be uploaded due to a server error.\r\n"
                   u"Please contact the server administrator. \r\n"
                   u"The status code is %d."},
    StringResource{kStrDownloadNetworkError,
                   u"The document could not be downloaded due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrDownloadServerError,
                   u"The document could not be downloaded due to a server error.\r\n"
                   u"Please contact the server administrator. \r\n"
                   u"The status code is %d."},
    StringResource{kStrEditDocPropertiesTooltipTitle, u"Edit Document Properties"},
    StringResource{kStrValueBelowMinimum, u"The value must be greater than or equal to %s."},
    StringResource{kStrValueAboveMaximum, u"The value must be less than or equal to %s."},
    StringResource{kStrWebUrlNetworkError,
                   u"The web URL could not be reached from the page URL due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrWebUrlServerConfigError,
                   u"The web URL could not be reached from the page URL due to the server configuration.\r\n"
                   u"Please contact the server administrator."},
    StringResource{kStrCheckOutNetworkError,
                   u"The document could not be checked out due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrCheckOutServerError,
                   u"The document could not be checked out due to a server error.\r\n"
                   u"Please contact the server administrator. \r\n"
                   u"The status code is %d."},
    StringResource{kStrCheckOutUnknownError,
                   u"The document could not be checked out due to an unknown error.\r\n"
                   u"Please contact the server administrator."},
    StringResource{kStrDiscardNetworkError,
                   u"Checkout could not be discarded due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrDiscardServerError,
                   u"Checkout could not be discarded due to a server error.\r\n"
                   u"Please contact the server administrator. \r\n"
                   u"The status code is %d."},
    StringResource{kStrDiscardUnknownError,
                   u"Checkout could not be discarded due to an unknown error.\r\n"
                   u"Please contact the server administrator."},
    StringResource{kStrUrlSegmentsNetworkError,
                   u"Could not get URL segments due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrUrlSegmentsServerError,
                   u"Could not get URL segments due to a server error.\r\n"
                   u"Please contact the server administrator. \r\n"
                   u"The status code is %d."},
    StringResource{kStrUrlSegmentsUnknownError,
                   u"Could not get URL segments due to an unknown error.\r\n"
                   u"Please contact the server administrator."},
    StringResource{kStrListItemsNetworkError,
                   u"Could not retrieve the list items due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrListItemsServerError,
                   u"Could not retrieve the list items due to a server error.\r\n"
                   u"Please contact the server administrator. \r\n"
                   u"The status code is %d."},
    StringResource{kStrListItemsUnknownError,
                   u"Could not retrieve the list items due to an unknown error.\r\n"
                   u"Please contact the server administrator."},
    StringResource{kStrUpdateItemsNetworkError,
                   u"Could not update the list items due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrUpdateItemsServerError,
                   u"Could not update the list items due to a server error.\r\n"
                   u"Please contact the server administrator. \r\n"
                   u"The status code is %d."},
    StringResource{kStrUpdateItemsUnknownError,
                   u"Could not update the list items do to an unknown error.\r\n"
                   u"Please contact the server administrator."},
    StringResource{kStrSharePointMenuTitleReader, u"Share&Point"},
    StringResource{kStrAskUntrustedCertificate,
                   u"This action requires a secure connection and server authentication.\r\n"
                   u"The certificate issuer for this site is untrusted or unknown.\r\n"
                   u"Would you like to proceed?"},
    StringResource{kStrUrlUnreachable,
                   u"The URL you have provided could not be reached. Please verify that\r\n"
                   u"the URL is correct and that the network location is reachable."},
    StringResource{kStrRecentFilesGroupTitle, u"SharePoint"},
    StringResource{kStrToolbarButtonTooltip, u"Check file in/out of a SharePoint library"},
    StringResource{
        kStrDiscardNotCheckedOut,
        u"The checkout could not be discarded as you do not currently have the document checked out."},
    StringResource{kStrVersionsServerError,
                   u"Could not get the file versions from the server due to a server error.\r\n"
                   u"Please contact the server administrator. \r\n"
                   u"The status code is %d."},
    StringResource{kStrVersionsNetworkError,
                   u"Could not get the file versions from the server due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrVersionsUnknownError,
                   u"Could not get the file versions from the server due to an unknown error.\r\n"
                   u"Please contact the server administrator."},
    StringResource{kStrMajorVersionSuffix, u".0 Major version (publish)"},
    StringResource{kStrMinorVersionSuffix, u" Minor version (draft)"},
    StringResource{kStrOverwriteMinorVersionSuffix, u" Overwrite the current minor version"},
    StringResource{kStrUploadNeedsCheckOut,
                   u"The document could not be uploaded.\r\n"
                   u"You must first check out this document before making changes."},
    StringResource{kStrToolbarButtonLabel, u"SharePoint"},
    StringResource{kStrRequiredMark, u"(Required)"},
    StringResource{kStrRequiredValueMissing, u"You must specify a value for this required field."},
    StringResource{kStrRibbonTabTitle, u"SHARE"},
    StringResource{kStrCheckOutRibbonLabel, u"Check Out"},
    StringResource{kStrCheckInRibbonLabel, u"Check In"},
    StringResource{kStrDiscardCheckOutRibbonLabel, u"Discard Check Out"},
    StringResource{kStrPrepareDocPropertiesRibbonLabel, u"Prepare Document Properties"},
    StringResource{kStrCheckInHelp, u"Check in the current document to Sharepoint"},
    StringResource{kStrCheckOutHelp,
                   u"Check out this document from the library, preventing other users from editing it"},
    StringResource{
        kStrDiscardCheckOutHelp,
        u"Check in a document that you currently have checked out, discarding any changes you have made"},
    StringResource{kStrPrepareDocPropertiesHelp, u"Edit the properties of a document"},
    StringResource{kStrRibbonPanelTitle, u"SharePoint Integration"},
    StringResource{kStrConnectingTo, u"Connecting to %s."},
    StringResource{kStrCannotConnectToServer,
                   u"Could not connect to the server. Please check your network connection.\r\n"
                   u"Also, check if the URL is in the correct format and ensure that you have\r\n"
                   u"permissions to access this network resource."},
    StringResource{kStrOpenMenuLabel, u"&Open"},
    StringResource{kStrOpenFromOnlineAccountHelp, u"Open From Online Account"},
    StringResource{kStrInvalidUrl, u"Invalid URL. Please check the URL and try again."},
    StringResource{kStrNetworkResourceNotFound,
                   u"The specified network resource could not be found on the server."},
    StringResource{kStrNotPdfFile, u"This file could not be opened as it is not a pdf file."},
    StringResource{kStrAddPlaceMenuLabel, u"&Add a place"},
    StringResource{kStrInvalidNumber, u"Invalid numeric value. Please check the value and try again."},
    StringResource{kStrValueOutOfRange, u"The value must be between %s and %s."},
    StringResource{kStrSelectColumnHeader, u"Select"},
    StringResource{kStrLookupNoneEntry, u"None"},
    StringResource{kStrDisplayNameColumnHeader, u"Display Name"},
    StringResource{kStrAccountNameColumnHeader, u"Account Name"},
    StringResource{kStrEmailColumnHeader, u"Email"},
    StringResource{kStrDepartmentColumnHeader, u"Department"},
    StringResource{kStrJobTitleColumnHeader, u"Title"},
    StringResource{kStrPrincipalTypeColumnHeader, u"Type"},
    StringResource{kStrRequiredPropertiesMissing,
                   u"The document could not be saved because some properties are missing. \r\n"
                   u"Please fill in document properties required by the server."},
    StringResource{kStrSaveAsMenuLabel, u"&Save As"},
    StringResource{kStrSaveButtonLabel, u"Save"},
    StringResource{kStrAskReplaceExistingFile,
                   u"The file \u2018%s\u2019 already exists.\r\n"
                   u"Do you want to replace existing file?"},
    StringResource{kStrCannotSaveToLocation,
                   u"You cannot save to this location. Please choose another folder or document library."},
    StringResource{kStrSaveRefusedAlreadyOpen,
                   u"The document could not be saved. This file is already open."},
    StringResource{kStrAskOpenSavedDocument,
                   u"The document \u2018%s\u2019 has been saved successfully.\r\n"
                   u"Would you like to open it now?"},
    StringResource{kStrOperationNetworkError,
                   u"This operation could not be completed due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrOperationServerError,
                   u"This operation could not be completed due to a server error.\r\n"
                   u"Please contact the server administrator.\r\n"
                   u"The status code is %d."},
    StringResource{kStrParentFolderRow, u"..parent folder"},
    StringResource{kStrAllFilesFilter, u"All Files"},
    StringResource{kStrPdfFilesFilter, u"PDF Files(*.pdf)"},
    StringResource{kStrUploadingProgress, u"Uploading file..."},
    StringResource{kStrDownloadingProgress, u"Downloading file..."},
    StringResource{kStrEnumeratingFolderProgress, u"Enumerating '%s'"},
    StringResource{kStrBrowseMenuLabel, u"&Browse..."},
    StringResource{kStrAddServiceHeading, u"Add a service"},
    StringResource{kStrLocalCopyKept,
                   u"The changes to %s could not be saved to the SharePoint server.\r\n"
                   u"Your local copy has been kept here:\r\n%s"},
    StringResource{kStrKeptCopiesAtStart,
                   u"These local copies hold changes that never reached the SharePoint server:\r\n%s"
                   u"They are kept until you choose what to do with each: open its document again, or "
                   u"open, save or discard one in Kept Copies (on the File tab, in the File menu, or "
                   u"the command kept at the varnex prompt)."},
    StringResource{kStrLocalFolderUnsafe,
                   u"The document could not be downloaded: the local folder for its copy is not safe "
                   u"to use.\r\n"
                   u"It must be a folder of your own, not a link, that no one else can open:\r\n%s"},
    StringResource{kStrKeptCopyGone,
                   u"The kept copy could not be opened; another window may have opened it:\r\n%s"},
    StringResource{kStrKeptCopyNotRemoved, u"The kept copy could not be removed and is still kept:\r\n%s"},
    StringResource{kStrAnswerTooLarge,
                   u"The answer of the server %s is larger than the limit of %d bytes and was not read.\r\n"
                   u"The limit is set with TARNWICK_HTTP_MAX_ANSWER_BYTES."},
    StringResource{kStrReasonNameNotResolved, u"The server name %s could not be found."},
    StringResource{kStrReasonConnectionRefused, u"The server %s refused the connection."},
    StringResource{kStrReasonUnreachable, u"The server %s could not be reached."},
    StringResource{kStrReasonTimedOut, u"The server %s did not answer in time."},
    StringResource{kStrReasonCertificateNotTrusted,
                   u"The certificate of the server %s is not trusted, or the secure connection failed."},
    StringResource{kStrReasonConnectionBroken,
                   u"The connection to the server %s broke off before the answer was complete."},
    StringResource{kStrAnswerUnreadable,
                   u"The answer of the server %s could not be read, so it is not known whether the operation "
                   u"succeeded."},
    StringResource{kStrBasicSignInOnly,
                   u"The server %s offers only Basic sign-in, which this plug-in does not use.\r\n"
                   u"Please ask the server administrator to enable Windows sign-in (Negotiate or NTLM)."},
    StringResource{kStrCredentialsRefused,
                   u"The user name or password is incorrect: the server %s did not accept them.\r\n"
                   u"Please enter them again."},
    StringResource{kStrCheckedOutByNamedUserAskLocalCopy,
                   u" has been checked out by %s.\r\n"
                   u"Would you like to download and open a local copy of the document?"},
    StringResource{kStrCheckInStoppedUploadFailed,
                   u"The document has not been checked in: its latest changes could not be saved to the "
                   u"SharePoint server.\r\nThe server still holds the previous version."},
    StringResource{kStrCheckInStoppedNotSaved,
                   u"The document has not been checked in because it could not be saved.\r\n"
                   u"Save it again and then check it in."},
    StringResource{kStrUnexpectedFailure,
                   u"The operation could not be completed because of an unexpected error."},
    StringResource{
        kStrSaveAsNewFileIncomplete,
        u"The document \u2018%s\u2019 was uploaded, but its properties could not be saved or it could "
        u"not be checked in.\r\nIt stays checked out to you, and others cannot see it until it is "
        u"checked in."},
    StringResource{
        kStrSaveAsReplacedWithoutProperties,
        u"The document \u2018%s\u2019 replaced the file on the server, but its properties could not be "
        u"saved."},
    StringResource{kStrChoicesUnreadable,
                   u"The choices of \u201c%s\u201d could not be read from the server's answer.\r\n"
                   u"Please contact the server administrator."},
    StringResource{kStrTermSetNotNamed,
                   u"The column \u201c%s\u201d does not name its term set, so its terms cannot be shown.\r\n"
                   u"Please contact the server administrator."},
    StringResource{kStrDateOutOfRange, u"The date must lie between the years 1900 and 8900."},
    StringResource{kStrAccessDenied,
                   u"Access to %s was denied by the server %s.\r\n"
                   u"Your account does not have permission for it. Ask the owner of the site for access."},
    StringResource{
        kStrBrowserCannotStart,
        u"The sign-in page cannot be shown because the web browser (Chromium) could not be started.\r\n"
        u"Make sure the chromium package is installed."},
    StringResource{
        kStrDavNoCheckIn,
        u"Check In is not available: this document is on a plain WebDAV server, which keeps no versions "
        u"and offers no locks to release."},
    StringResource{
        kStrDavNoDiscard,
        u"Discard Check Out is not available: this document is on a plain WebDAV server, which offers no "
        u"locks to release."},
    StringResource{
        kStrDavNoProperties,
        u"Document properties are not available: this document is on a plain WebDAV server, which keeps "
        u"no library columns."},
    StringResource{
        kStrDavNoCheckOut,
        u"Check Out is not available: this document is on a plain WebDAV server that offers no locks. "
        u"Saves are refused if someone else changed the file meanwhile."},
    StringResource{kStrDavLockLost,
                   u"The lock on %s was lost (it ran out or was removed) and could not be taken again.\r\n"
                   u"Other users may change the document now."},
    StringResource{kStrDavLockedByOther,
                   u" is locked by %s.\r\nYou cannot check it out until the lock is released."},
    StringResource{kStrDavLockNetworkError,
                   u"The document could not be locked due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrDavLockServerError,
                   u"The document could not be locked due to a server error.\r\n"
                   u"Please contact the server administrator. \r\nThe status code is %d."},
    StringResource{kStrDavUnlockNetworkError,
                   u"The lock on the document could not be released due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrDavUnlockServerError,
                   u"The lock on the document could not be released due to a server error.\r\n"
                   u"Please contact the server administrator. \r\nThe status code is %d."},
    StringResource{kStrDavUnlocked, u"The lock on the document has been released."},
    StringResource{kStrDavUnknownLockOwner, u"another user"},
    StringResource{kStrServerBusyRetrying, u"Server busy, retrying in %d s"},
    StringResource{kStrServerStayedBusy,
                   u"The server %s is busy: it turned the request away %d times in %d s.\r\n"
                   u"Please try again later."},
    StringResource{kStrCheckInMadeVersion, u"The server now holds it as version %s."},
    StringResource{kStrOverwriteChoices,
                   u"Overwrite replaces the server's version with yours.\r\n"
                   u"Keep Both saves yours next to it as \u201cNAME (LOGIN's changes).pdf\u201d.\r\n"
                   u"Don't Save keeps the server's version; yours stays unsaved in a local copy."},
    StringResource{kStrBothVersionsKept,
                   u"Both versions of %s are kept.\r\nThe other version is still at %s\r\n"
                   u"Yours has been saved as %s"},
    StringResource{kStrKeepBothFailed,
                   u"Your version could not be saved next to the server's version, so it stays unsaved."},
    StringResource{kStrVersionHistoryMenu, u"&Version History"},
    StringResource{kStrVersionHistoryRibbon, u"Version History"},
    StringResource{kStrVersionHistoryHelp, u"Show the versions of this document, open or restore one"},
    StringResource{kStrVersionColumnNumber, u"No."},
    StringResource{kStrVersionColumnModified, u"Modified"},
    StringResource{kStrVersionColumnModifiedBy, u"Modified By"},
    StringResource{kStrVersionColumnSize, u"Size"},
    StringResource{kStrVersionColumnComment, u"Comments"},
    StringResource{kStrVersionCurrentMark, u" (current)"},
    StringResource{kStrAskRestoreVersion,
                   u"Version %s will become the current version of %s.\r\n"
                   u"The versions after it stay in the history. Would you like to restore it?"},
    StringResource{kStrRestoreNeedsSave,
                   u"The document has unsaved changes. Save or undo them first: restoring a version "
                   u"replaces the open document."},
    StringResource{kStrVersionIsReadOnly,
                   u"This is version %s of the document, opened read-only. It cannot be saved to the "
                   u"SharePoint server."},
    StringResource{kStrVersionRestored, u"Version %s has been restored as the current version."},
    StringResource{kStrPickAVersion, u"Please choose a version in the list first."},
    StringResource{kStrDownloadDiskFull,
                   u"The document could not be downloaded: the disk holding %s is full.\r\n"
                   u"Free some space there and open it again."},
    StringResource{kStrLocalCopyNotWhole,
                   u"%s was not uploaded: its local copy is not a complete PDF document (%s).\r\n"
                   u"The copy on the SharePoint server is unchanged."},
    StringResource{kStrDownloadLocalWriteFailed,
                   u"The document could not be downloaded: its local copy in %s could not be written "
                   u"(error %d)."},
    StringResource{kStrOverwriteChoicesNamed,
                   u"Overwrite replaces the server's version with yours.\r\n"
                   u"Keep Both saves yours next to it as \u201c%s\u201d.\r\n"
                   u"Don't Save keeps the server's version; yours stays unsaved in a local copy."},
    StringResource{kStrRestoreServerError,
                   u"The version could not be restored due to a server error.\r\n"
                   u"Please contact the server administrator.\r\nThe status code is %d."},
    StringResource{kStrRestoreNetworkError,
                   u"The version could not be restored due to a network error.\r\n"
                   u"Please check your network connection or contact the server administrator.\r\n"
                   u"The error code is %d."},
    StringResource{kStrRestoreUnknownError,
                   u"The version could not be restored due to an unknown error.\r\n"
                   u"Please contact the server administrator."},
    StringResource{kStrRestoreLeftCheckedOut,
                   u"The library restores versions only of documents checked out to you, so the "
                   u"document was checked out for the restore. It stays checked out: check it in to "
                   u"publish the restored version."},
    StringResource{kStrLocalCopyUnreadable, u"it cannot be read"},
    StringResource{kStrLocalCopyLengthChanged, u"its length is not what was saved"},
    StringResource{kStrLocalCopyEmpty, u"it is empty"},
    StringResource{kStrLocalCopyNoHeader, u"it does not begin as a PDF file does"},
    StringResource{kStrLocalCopyNoEnd, u"its end-of-file marker is missing"},
    StringResource{
        kStrReasonTooSlow,
        u"The server %s sent too slowly (less than %d bytes a second for %d s), so the request "
        u"was given up.\r\n"
        u"The limit is set with TARNWICK_HTTP_LOW_SPEED_BYTES and TARNWICK_HTTP_LOW_SPEED_SECONDS."},
    StringResource{kStrReasonCancelled, u"The request to the server %s was cancelled."},
    StringResource{kStrReasonCertificateForOtherName,
                   u"The certificate of the server %s is for another server: %s."},
    StringResource{kStrReasonHeaderTooLarge,
                   u"The answer of the server %s has a header line too large to read."},
    StringResource{kStrReasonTooManyRedirects,
                   u"The server %s redirected the request too many times (the redirects go round in a "
                   u"loop)."},
    StringResource{kStrReasonRedirectRefused,
                   u"The server %s redirected the request to an address that is not followed (a secure "
                   u"request is never sent on without security)."},
    StringResource{kStrReasonOutOfMemory,
                   u"There was not enough memory to go on with the request to the server %s."},
    StringResource{kStrReasonInvalidRequest,
                   u"The request to the server %s was not valid, so it was not sent."},
    StringResource{kStrReasonInvalidAddress, u"The address of the server %s is not valid."},
    StringResource{kStrReasonSignInRefused, u"The server %s did not accept the sign-in."},
    StringResource{kStrReasonResendRefused,
                   u"The server %s asked for the request to be sent again more often than it can be."},
    StringResource{kStrReasonHeaderMissing, u"The answer of the server %s lacks a header the request needs."},
    StringResource{kStrReasonInternal,
                   u"The request to the server %s failed for a reason the network layer could not tell."},
    StringResource{kStrReasonProxyFailed,
                   u"The proxy server for %s could not be reached, or it refused the request."},
    StringResource{kStrRequestCancelled, u"The operation was cancelled."},
    StringResource{kStrDownloadCancelled, u"The document was not downloaded: the download was cancelled."},
    StringResource{kStrUploadCancelled,
                   u"The document was not uploaded: the upload was cancelled.\r\n"
                   u"The copy on the SharePoint server is unchanged."},
    StringResource{kStrAskCertificateForOtherName,
                   u"This action requires a secure connection and server authentication.\r\n"
                   u"The certificate of the server %s is for another server: %s.\r\n"
                   u"Would you like to proceed?"},
    StringResource{kStrTermSetRootNotATerm,
                   u"The term set itself cannot be chosen as a value.\r\n"
                   u"Select one of its terms and click Add."},
    StringResource{kStrCheckInRefusedRequiredEmpty,
                   u"The server refused the check-in because required properties are empty."},
    StringResource{kStrStillCheckedOutRequiredEmpty,
                   u"The document is still checked out: it cannot be checked in while required "
                   u"properties are empty."},
    StringResource{kStrPropertyEditsKept,
                   u"Your changes to the properties are kept.\r\n"
                   u"Click OK to send them again, or Cancel to return to the values on the server."},
    StringResource{kStrPersonAlreadyChosen, u"%s has already been chosen."},
    StringResource{kStrNobodyMatched, u"Nobody matched \"%s\"."},
    StringResource{kStrBrowserColumnName, u"Name"},
    StringResource{kStrBrowserColumnModified, u"Modified"},
    StringResource{kStrBrowserColumnSize, u"Size"},
    StringResource{kStrDiscardReloadFailed,
                   u"The check-out of %s was discarded, but the server's copy could not be read again.\r\n"
                   u"The open document still holds your changes and its local copy is unchanged: close "
                   u"it without saving to drop them, or save it to check it out again and upload them."},
    StringResource{kStrDiscardReopenFailed,
                   u"The check-out of %s was discarded and its local copy is the server's copy again, but "
                   u"the document could not be opened again.\r\n"
                   u"Open it again from the SharePoint server."},
    StringResource{kStrKeptCopiesMenuLabel, u"&Kept Copies..."},
    StringResource{kStrKeptCopiesHelp,
                   u"Open, save to a folder or discard the local copies that hold changes the SharePoint "
                   u"server never received"},
    StringResource{kStrKeptCopiesPlace, u"Kept Copies"},
    StringResource{kStrKeptColumnName, u"Name"},
    StringResource{kStrKeptColumnAddress, u"Address"},
    StringResource{kStrKeptColumnChanged, u"Changed"},
    StringResource{kStrNoKeptCopies,
                   u"No local copies are kept: every change reached the SharePoint server."},
    StringResource{kStrPickAKeptCopy, u"Please choose a kept copy in the list first."},
    StringResource{kStrAskDiscardKeptCopy,
                   u"Discard the kept copy of %s?\r\n"
                   u"Its changes never reached the SharePoint server and will be lost:\r\n%s"},
    StringResource{kStrSaveKeptCopyPrompt, u"Save a copy of %s in this folder:"},
    StringResource{kStrAskReplaceSavedCopy, u"%s already exists.\r\nDo you want to replace it?"},
    StringResource{kStrKeptCopySaved,
                   u"The kept copy was saved as:\r\n%s\r\nIt stays kept until you discard it."},
    StringResource{kStrKeptCopyNotSaved,
                   u"The kept copy could not be saved in %s (error %d).\r\nThe kept copy is unchanged."},
    StringResource{kStrKeptCopyNotOpened, u"The kept copy could not be opened:\r\n%s"},
    StringResource{kStrKeptCopyReadOnly,
                   u"%s is a kept copy and is open read-only, so that it stays as it was.\r\n"
                   u"Save As keeps your changes in a file of your own; opening its document from the "
                   u"SharePoint server offers the kept copy to save there."},
    StringResource{kStrOfflineCopyShown, u"%s cannot be reached; showing the copy from %s"},
    StringResource{kStrOfflineCopyReadOnly,
                   u"The copy is open read-only: it was not checked out to you, so the server may hold "
                   u"other changes by now."},
    StringResource{kStrOfflineSaveRefused,
                   u"%s is open read-only from the copy kept for when its server cannot be reached: it "
                   u"was not checked out to you.\r\nSave As keeps your changes in a file of your own."},
};

}  // namespace

// The span points straight at kStrings and copies no entries. The array has static storage and is
// constant-initialized, so the view stays valid for as long as this module is loaded and can be
// used even while other globals are being constructed. Entries come in the order written above,
// with no lookup or sorting done here, and texts come out raw: %s and %d are still unfilled, and
// fragments keep their leading characters. For example, the major version suffix begins with ".0",
// so putting 3 in front of it gives "3.0 Major version (publish)"; trimming such a text would
// break the joined result.
std::span<const StringResource> StringTable() { return kStrings; }

}  // namespace tarnwick::res
