// Ids of the module's string table. Every user-visible text is loaded by
// one of these ids through the host's language service, which may answer a
// translation; the English texts live in string_table.cpp.
#pragma once

#include <cstdint>

namespace tarnwick::res {

inline constexpr std::uint32_t kStrCheckedOutByOtherAskLocalCopy = 1008;
inline constexpr std::uint32_t kStrCheckInMenuLabel = 1009;
inline constexpr std::uint32_t kStrCheckedOutByOtherCannotCheckOut = 1010;
inline constexpr std::uint32_t kStrSharePointMenuTitleEditor = 1011;
inline constexpr std::uint32_t kStrCheckOutMenuLabel = 1012;
inline constexpr std::uint32_t kStrAskOverwriteServerVersion = 1013;
inline constexpr std::uint32_t kStrDiscardCheckOutMenuLabel = 1014;
inline constexpr std::uint32_t kStrCheckOutTipRibbon = 1015;
inline constexpr std::uint32_t kStrPrepareDocPropertiesMenuLabel = 1016;
inline constexpr std::uint32_t kStrSaveRefusedCheckedOutByOther = 1017;
inline constexpr std::uint32_t kStrConfirmDiscardCheckOut = 1018;
inline constexpr std::uint32_t kStrAskDiscardWhenDetached = 1019;
inline constexpr std::uint32_t kStrAskCheckInBeforeClose = 1020;
// The line under 1020 that names the file asked about ("%s", its address).
inline constexpr std::uint32_t kStrCheckInBeforeCloseFile = 1490;
inline constexpr std::uint32_t kStrPropertyColumnHeader = 1021;
inline constexpr std::uint32_t kStrValueColumnHeader = 1022;
inline constexpr std::uint32_t kStrCheckInNetworkError = 1023;
inline constexpr std::uint32_t kStrCheckInServerError = 1024;
inline constexpr std::uint32_t kStrCheckInFailed = 1025;
inline constexpr std::uint32_t kStrCheckInSucceeded = 1026;
inline constexpr std::uint32_t kStrUploadUnknownError = 1027;
inline constexpr std::uint32_t kStrUploadNetworkError = 1028;
inline constexpr std::uint32_t kStrUploadServerError = 1029;
inline constexpr std::uint32_t kStrDownloadNetworkError = 1030;
inline constexpr std::uint32_t kStrDownloadServerError = 1031;
inline constexpr std::uint32_t kStrEditDocPropertiesTooltipTitle = 1032;
inline constexpr std::uint32_t kStrValueBelowMinimum = 1033;
inline constexpr std::uint32_t kStrValueAboveMaximum = 1034;
inline constexpr std::uint32_t kStrWebUrlNetworkError = 1035;
inline constexpr std::uint32_t kStrWebUrlServerConfigError = 1037;
inline constexpr std::uint32_t kStrCheckOutNetworkError = 1038;
inline constexpr std::uint32_t kStrCheckOutServerError = 1039;
inline constexpr std::uint32_t kStrCheckOutUnknownError = 1040;
inline constexpr std::uint32_t kStrDiscardNetworkError = 1041;
inline constexpr std::uint32_t kStrDiscardServerError = 1042;
inline constexpr std::uint32_t kStrDiscardUnknownError = 1043;
inline constexpr std::uint32_t kStrUrlSegmentsNetworkError = 1044;
inline constexpr std::uint32_t kStrUrlSegmentsServerError = 1045;
inline constexpr std::uint32_t kStrUrlSegmentsUnknownError = 1046;
inline constexpr std::uint32_t kStrListItemsNetworkError = 1047;
inline constexpr std::uint32_t kStrListItemsServerError = 1048;
inline constexpr std::uint32_t kStrListItemsUnknownError = 1049;
inline constexpr std::uint32_t kStrUpdateItemsNetworkError = 1050;
inline constexpr std::uint32_t kStrUpdateItemsServerError = 1051;
inline constexpr std::uint32_t kStrUpdateItemsUnknownError = 1052;
inline constexpr std::uint32_t kStrSharePointMenuTitleReader = 1053;
inline constexpr std::uint32_t kStrAskUntrustedCertificate = 1054;
inline constexpr std::uint32_t kStrUrlUnreachable = 1055;
inline constexpr std::uint32_t kStrRecentFilesGroupTitle = 1056;
inline constexpr std::uint32_t kStrToolbarButtonTooltip = 1060;
inline constexpr std::uint32_t kStrDiscardNotCheckedOut = 1061;
inline constexpr std::uint32_t kStrVersionsServerError = 1062;
inline constexpr std::uint32_t kStrVersionsNetworkError = 1063;
inline constexpr std::uint32_t kStrVersionsUnknownError = 1064;
inline constexpr std::uint32_t kStrMajorVersionSuffix = 1065;
inline constexpr std::uint32_t kStrMinorVersionSuffix = 1066;
inline constexpr std::uint32_t kStrOverwriteMinorVersionSuffix = 1067;
inline constexpr std::uint32_t kStrUploadNeedsCheckOut = 1068;
inline constexpr std::uint32_t kStrToolbarButtonLabel = 1069;
inline constexpr std::uint32_t kStrRequiredMark = 1070;
inline constexpr std::uint32_t kStrRequiredValueMissing = 1071;
inline constexpr std::uint32_t kStrRibbonTabTitle = 1072;
inline constexpr std::uint32_t kStrCheckOutRibbonLabel = 1074;
inline constexpr std::uint32_t kStrCheckInRibbonLabel = 1075;
inline constexpr std::uint32_t kStrDiscardCheckOutRibbonLabel = 1076;
inline constexpr std::uint32_t kStrPrepareDocPropertiesRibbonLabel = 1077;
inline constexpr std::uint32_t kStrCheckInHelp = 1078;
inline constexpr std::uint32_t kStrCheckOutHelp = 1079;
inline constexpr std::uint32_t kStrDiscardCheckOutHelp = 1080;
inline constexpr std::uint32_t kStrPrepareDocPropertiesHelp = 1081;
inline constexpr std::uint32_t kStrRibbonPanelTitle = 1082;
inline constexpr std::uint32_t kStrConnectingTo = 1083;
inline constexpr std::uint32_t kStrCannotConnectToServer = 1084;
inline constexpr std::uint32_t kStrOpenMenuLabel = 1085;
inline constexpr std::uint32_t kStrOpenFromOnlineAccountHelp = 1086;
inline constexpr std::uint32_t kStrInvalidUrl = 1087;
inline constexpr std::uint32_t kStrNetworkResourceNotFound = 1088;
inline constexpr std::uint32_t kStrNotPdfFile = 1089;
inline constexpr std::uint32_t kStrAddPlaceMenuLabel = 1094;
inline constexpr std::uint32_t kStrInvalidNumber = 1100;
inline constexpr std::uint32_t kStrValueOutOfRange = 1101;
inline constexpr std::uint32_t kStrSelectColumnHeader = 1104;
inline constexpr std::uint32_t kStrLookupNoneEntry = 1105;
inline constexpr std::uint32_t kStrDisplayNameColumnHeader = 1106;
inline constexpr std::uint32_t kStrAccountNameColumnHeader = 1107;
inline constexpr std::uint32_t kStrEmailColumnHeader = 1108;
inline constexpr std::uint32_t kStrDepartmentColumnHeader = 1109;
inline constexpr std::uint32_t kStrJobTitleColumnHeader = 1110;
inline constexpr std::uint32_t kStrPrincipalTypeColumnHeader = 1111;
inline constexpr std::uint32_t kStrRequiredPropertiesMissing = 1112;
inline constexpr std::uint32_t kStrSaveAsMenuLabel = 1113;
inline constexpr std::uint32_t kStrSaveButtonLabel = 1114;
inline constexpr std::uint32_t kStrAskReplaceExistingFile = 1115;
inline constexpr std::uint32_t kStrCannotSaveToLocation = 1116;
inline constexpr std::uint32_t kStrSaveRefusedAlreadyOpen = 1117;
inline constexpr std::uint32_t kStrAskOpenSavedDocument = 1118;
inline constexpr std::uint32_t kStrOperationNetworkError = 1119;
inline constexpr std::uint32_t kStrOperationServerError = 1120;
inline constexpr std::uint32_t kStrParentFolderRow = 1121;
inline constexpr std::uint32_t kStrAllFilesFilter = 1122;
inline constexpr std::uint32_t kStrPdfFilesFilter = 1123;
inline constexpr std::uint32_t kStrUploadingProgress = 1125;
inline constexpr std::uint32_t kStrDownloadingProgress = 1126;
inline constexpr std::uint32_t kStrEnumeratingFolderProgress = 1127;
inline constexpr std::uint32_t kStrBrowseMenuLabel = 1130;
inline constexpr std::uint32_t kStrAddServiceHeading = 1131;
// Shown when a session ends whose local copy holds edits the server never
// received: the file name, then where the copy was kept.
inline constexpr std::uint32_t kStrLocalCopyKept = 1132;
// At start-up, when kept local copies exist: the list of them, one
// document address and its copy's path each.
inline constexpr std::uint32_t kStrKeptCopiesAtStart = 1134;
// A download refused because the local folder for its copy is a link,
// someone else's, or open to others: the folder.
inline constexpr std::uint32_t kStrLocalFolderUnsafe = 1135;
// The kept copy the user chose to open could not be taken (another
// process took it first): its path.
inline constexpr std::uint32_t kStrKeptCopyGone = 1136;
// The kept copy the user chose to discard could not be removed: its path.
inline constexpr std::uint32_t kStrKeptCopyNotRemoved = 1137;
// A line added under a network error: the server ("%s") and what went wrong.
// The answer-too-large line also takes the limit in bytes ("%d").
inline constexpr std::uint32_t kStrAnswerTooLarge = 1140;
inline constexpr std::uint32_t kStrReasonNameNotResolved = 1141;
inline constexpr std::uint32_t kStrReasonConnectionRefused = 1142;
inline constexpr std::uint32_t kStrReasonUnreachable = 1143;
inline constexpr std::uint32_t kStrReasonTimedOut = 1144;
inline constexpr std::uint32_t kStrReasonCertificateNotTrusted = 1145;
inline constexpr std::uint32_t kStrReasonConnectionBroken = 1146;
// An answer that is empty, malformed or not of the form asked for (also the
// line under an invalid HTTP answer); "%s" is the server.
inline constexpr std::uint32_t kStrAnswerUnreadable = 1147;
// A server whose only sign-in method is Basic; "%s" is the server.
inline constexpr std::uint32_t kStrBasicSignInOnly = 1148;
// Before the credential prompt comes again: the server ("%s") refused the
// user name and password entered.
inline constexpr std::uint32_t kStrCredentialsRefused = 1149;
// Follows the document's address when the check-out discovery named the
// user who holds the check-out (%s).
inline constexpr std::uint32_t kStrCheckedOutByNamedUserAskLocalCopy = 1155;
// The check-in command stopped because the save it asked for did not reach
// the server.
inline constexpr std::uint32_t kStrCheckInStoppedUploadFailed = 1156;
// The check-in command stopped because the host did not save the document.
inline constexpr std::uint32_t kStrCheckInStoppedNotSaved = 1157;
// Shown when a command or document event failed in a way it did not expect.
inline constexpr std::uint32_t kStrUnexpectedFailure = 1160;
// Save As uploaded a new file whose properties or first check-in failed:
// the file name.
inline constexpr std::uint32_t kStrSaveAsNewFileIncomplete = 1161;
// Save As replaced a file whose properties could not be written: the name.
inline constexpr std::uint32_t kStrSaveAsReplacedWithoutProperties = 1162;
// The property editors' own texts (1165 to 1189): an answer of choices
// that could not be read, a term set column without its term set, a date
// the server does not take.
inline constexpr std::uint32_t kStrChoicesUnreadable = 1165;
inline constexpr std::uint32_t kStrTermSetNotNamed = 1166;
inline constexpr std::uint32_t kStrDateOutOfRange = 1167;

// Web sign-in (1190-1199).
// A 403 without forms-authentication headers: what was asked for, then the
// server.
inline constexpr std::uint32_t kStrAccessDenied = 1190;
// The sign-in page cannot be shown because no browser engine starts.
inline constexpr std::uint32_t kStrBrowserCannotStart = 1191;

// Plain WebDAV places (1240-1259): why the SharePoint-only commands are off,
// and the lock that stands for a check-out.
inline constexpr std::uint32_t kStrDavNoCheckIn = 1240;
inline constexpr std::uint32_t kStrDavNoDiscard = 1241;
inline constexpr std::uint32_t kStrDavNoProperties = 1242;
inline constexpr std::uint32_t kStrDavNoCheckOut = 1243;
// The lock was taken away or ran out and could not be taken again.
inline constexpr std::uint32_t kStrDavLockLost = 1244;
// Check-out refused: someone else holds the lock (%s names them).
inline constexpr std::uint32_t kStrDavLockedByOther = 1245;
inline constexpr std::uint32_t kStrDavLockNetworkError = 1246;
inline constexpr std::uint32_t kStrDavLockServerError = 1247;
inline constexpr std::uint32_t kStrDavUnlockNetworkError = 1248;
inline constexpr std::uint32_t kStrDavUnlockServerError = 1249;
// The lock is released: the document is available to others again.
inline constexpr std::uint32_t kStrDavUnlocked = 1250;
// A lock owner nobody named.
inline constexpr std::uint32_t kStrDavUnknownLockOwner = 1251;
// Busy servers, large lists, conflicts and versions (1220-1239).
// The progress line while a busy server (429, 503) is waited out; "%d" is
// the wait in seconds.
inline constexpr std::uint32_t kStrServerBusyRetrying = 1220;
// Under a server error after every try met a busy server: the server, the
// number of tries and the seconds waited.
inline constexpr std::uint32_t kStrServerStayedBusy = 1221;
// After 1026: the version the check-in made ("%s").
inline constexpr std::uint32_t kStrCheckInMadeVersion = 1222;
// Under 1013 in its dialog: what each of the three buttons does.
inline constexpr std::uint32_t kStrOverwriteChoices = 1223;
// Both versions kept: the document's name, the server address of the
// other person's version, then of the user's.
inline constexpr std::uint32_t kStrBothVersionsKept = 1224;
// The user's version could not be put next to the other one.
inline constexpr std::uint32_t kStrKeepBothFailed = 1225;
// Version history: the command's labels and help.
inline constexpr std::uint32_t kStrVersionHistoryMenu = 1226;
inline constexpr std::uint32_t kStrVersionHistoryRibbon = 1227;
inline constexpr std::uint32_t kStrVersionHistoryHelp = 1228;
// The version list's column headers.
inline constexpr std::uint32_t kStrVersionColumnNumber = 1229;
inline constexpr std::uint32_t kStrVersionColumnModified = 1230;
inline constexpr std::uint32_t kStrVersionColumnModifiedBy = 1231;
inline constexpr std::uint32_t kStrVersionColumnSize = 1232;
inline constexpr std::uint32_t kStrVersionColumnComment = 1233;
// The mark after the current version's number.
inline constexpr std::uint32_t kStrVersionCurrentMark = 1234;
// Restore: the question ("%s" the version, then the document) and the
// refusal while the open document has unsaved changes.
inline constexpr std::uint32_t kStrAskRestoreVersion = 1235;
inline constexpr std::uint32_t kStrRestoreNeedsSave = 1236;
// A version opened read-only cannot be saved to the server; "%s" is the
// version.
inline constexpr std::uint32_t kStrVersionIsReadOnly = 1237;
// The restore was made; "%s" is the version restored.
inline constexpr std::uint32_t kStrVersionRestored = 1238;
// Pick a version first.
inline constexpr std::uint32_t kStrPickAVersion = 1239;
// A download the local disk could not take: the folder.
inline constexpr std::uint32_t kStrDownloadDiskFull = 1300;
// A local copy that is not a whole PDF is not uploaded: the document, then
// one of the reasons below.
inline constexpr std::uint32_t kStrLocalCopyNotWhole = 1301;
inline constexpr std::uint32_t kStrLocalCopyUnreadable = 1302;
inline constexpr std::uint32_t kStrLocalCopyLengthChanged = 1303;
inline constexpr std::uint32_t kStrLocalCopyEmpty = 1304;
inline constexpr std::uint32_t kStrLocalCopyNoHeader = 1305;
inline constexpr std::uint32_t kStrLocalCopyNoEnd = 1306;
// A download whose local copy could not be written for another reason:
// the folder, then the error number.
inline constexpr std::uint32_t kStrDownloadLocalWriteFailed = 1307;
// A restore the server refused, or that did not reach it.
inline constexpr std::uint32_t kStrRestoreServerError = 1308;
inline constexpr std::uint32_t kStrRestoreNetworkError = 1309;
inline constexpr std::uint32_t kStrRestoreUnknownError = 1310;
// After kStrVersionRestored where the restore needed a check-out first.
inline constexpr std::uint32_t kStrRestoreLeftCheckedOut = 1311;
// kStrOverwriteChoices with the name Keep Both makes ("%s").
inline constexpr std::uint32_t kStrOverwriteChoicesNamed = 1312;

// Lines under a network error, as the ones from 1141 on: "%s" is the
// server. The too-slow line also takes the limit: bytes a second ("%d"),
// then seconds ("%d"); the other-name line then the certificate's names.
inline constexpr std::uint32_t kStrReasonTooSlow = 1350;
inline constexpr std::uint32_t kStrReasonCancelled = 1351;
inline constexpr std::uint32_t kStrReasonCertificateForOtherName = 1352;
inline constexpr std::uint32_t kStrReasonHeaderTooLarge = 1353;
inline constexpr std::uint32_t kStrReasonTooManyRedirects = 1354;
inline constexpr std::uint32_t kStrReasonRedirectRefused = 1355;
inline constexpr std::uint32_t kStrReasonOutOfMemory = 1356;
inline constexpr std::uint32_t kStrReasonInvalidRequest = 1357;
inline constexpr std::uint32_t kStrReasonInvalidAddress = 1358;
inline constexpr std::uint32_t kStrReasonSignInRefused = 1359;
inline constexpr std::uint32_t kStrReasonResendRefused = 1360;
inline constexpr std::uint32_t kStrReasonHeaderMissing = 1361;
inline constexpr std::uint32_t kStrReasonInternal = 1362;
inline constexpr std::uint32_t kStrReasonProxyFailed = 1363;
// Told once when the user cancelled a request: an operation, a download,
// an upload (whose changes stay in the local copy).
inline constexpr std::uint32_t kStrRequestCancelled = 1364;
inline constexpr std::uint32_t kStrDownloadCancelled = 1365;
inline constexpr std::uint32_t kStrUploadCancelled = 1366;
// The certificate question when the certificate names another server: the
// server ("%s"), then the names the certificate is for ("%s").
inline constexpr std::uint32_t kStrAskCertificateForOtherName = 1367;

// The term editor when Add is pressed on the term set's root, which is not
// a term.
inline constexpr std::uint32_t kStrTermSetRootNotATerm = 1400;

// The check-in refused for an empty required column: the line added to
// 1112, and what Cancel (or OK with the column still empty) tells.
inline constexpr std::uint32_t kStrCheckInRefusedRequiredEmpty = 1420;
inline constexpr std::uint32_t kStrStillCheckedOutRequiredEmpty = 1421;
// A failed property update: the edits are kept and the dialog comes back.
inline constexpr std::uint32_t kStrPropertyEditsKept = 1422;
// The people picker: a person already chosen ("%s", the name), and a
// search that found nobody ("%s", the text searched for).
inline constexpr std::uint32_t kStrPersonAlreadyChosen = 1423;
inline constexpr std::uint32_t kStrNobodyMatched = 1424;
// The columns of the online browser's list.
inline constexpr std::uint32_t kStrBrowserColumnName = 1440;
inline constexpr std::uint32_t kStrBrowserColumnModified = 1441;
inline constexpr std::uint32_t kStrBrowserColumnSize = 1442;

// Discard Check Out went through but the server's copy could not be read
// again, or was read but the host could not open it ("%s", the name).
inline constexpr std::uint32_t kStrDiscardReloadFailed = 1460;
inline constexpr std::uint32_t kStrDiscardReopenFailed = 1461;
// The Kept Copies command: its menu label, help and file page place; the
// columns of its list and the text over an empty one.
inline constexpr std::uint32_t kStrKeptCopiesMenuLabel = 1462;
inline constexpr std::uint32_t kStrKeptCopiesHelp = 1463;
inline constexpr std::uint32_t kStrKeptCopiesPlace = 1464;
inline constexpr std::uint32_t kStrKeptColumnName = 1465;
inline constexpr std::uint32_t kStrKeptColumnAddress = 1466;
inline constexpr std::uint32_t kStrKeptColumnChanged = 1467;
inline constexpr std::uint32_t kStrNoKeptCopies = 1468;
inline constexpr std::uint32_t kStrPickAKeptCopy = 1469;
// Discarding one: the name, then the kept copy's path.
inline constexpr std::uint32_t kStrAskDiscardKeptCopy = 1470;
// Saving one to a folder: the prompt (the name), the question over a file
// that is there (its path), where it went (the path), a failure (the
// folder, then the error number).
inline constexpr std::uint32_t kStrSaveKeptCopyPrompt = 1471;
inline constexpr std::uint32_t kStrAskReplaceSavedCopy = 1472;
inline constexpr std::uint32_t kStrKeptCopySaved = 1473;
inline constexpr std::uint32_t kStrKeptCopyNotSaved = 1474;
// A kept copy opened from the list: it could not be (the path), or its
// save is refused (the path).
inline constexpr std::uint32_t kStrKeptCopyNotOpened = 1475;
inline constexpr std::uint32_t kStrKeptCopyReadOnly = 1476;
// A document opened from its cached copy without the server: the line
// (the server, then the date of the copy), why it is read-only, and its
// save refused (the name).
inline constexpr std::uint32_t kStrOfflineCopyShown = 1530;
inline constexpr std::uint32_t kStrOfflineCopyReadOnly = 1531;
inline constexpr std::uint32_t kStrOfflineSaveRefused = 1532;

}  // namespace tarnwick::res
