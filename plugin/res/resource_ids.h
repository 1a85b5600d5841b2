// Ids of the module's dialog templates, images and dialog controls. The
// dialog code knows controls only by these ids; the templates that place
// them are in dialog_templates.cpp.
#pragma once

#include <cstdint>

namespace tarnwick::res {

// Dialog templates.
inline constexpr std::uint32_t kDlgCheckOutPrompt = 1008;
// An id is unique only within its own kind of resource. 1009 is this dialog, kIconQuestion and the
// string kStrCheckInMenuLabel, so a bare number does not say which of them is meant.
inline constexpr std::uint32_t kDlgCheckIn = 1009;
inline constexpr std::uint32_t kDlgDocProperties = 1021;
inline constexpr std::uint32_t kDlgEditProperty = 1023;
// DialogTemplates() promises its templates ordered by id with ids unique, so a new or changed
// number also decides the template's place there: 1036 comes after 1023 and before 1045. The
// controls of this dialog are in check_out_when_save.
inline constexpr std::uint32_t kDlgCheckOutPromptWhenSave = 1036;
inline constexpr std::uint32_t kDlgAddService = 1045;
inline constexpr std::uint32_t kDlgOnlineFileBrowser = 1046;
inline constexpr std::uint32_t kDlgWebSignIn = 1054;
inline constexpr std::uint32_t kDlgEditUrlProperty = 1058;
inline constexpr std::uint32_t kDlgEditMultiList = 1059;
inline constexpr std::uint32_t kDlgEditTerms = 1060;
inline constexpr std::uint32_t kDlgEditUserGroup = 1061;
inline constexpr std::uint32_t kDlgSiteEntryPage = 1062;
// Easily confused with kDlgKeptCopies (1460). The controls of this one are in kept_copy, those of
// 1460 in kept_copies, and the same numbers mean different controls in the two.
inline constexpr std::uint32_t kDlgKeptCopy = 1133;
inline constexpr std::uint32_t kDlgVersionHistory = 1220;
inline constexpr std::uint32_t kDlgOverwrite = 1221;
inline constexpr std::uint32_t kDlgKeptCopies = 1460;
inline constexpr std::uint32_t kDlgSaveKeptCopy = 1461;

// PNG images (ResourceType::kPng).
inline constexpr std::uint32_t kPngToolbarButton = 1035;      // 24 x 24
// The number is also part of the image's file name: 1037 belongs to the embedded file "png_1037".
// Changing an id here without renaming its file breaks that link.
inline constexpr std::uint32_t kPngCheckInSmall = 1037;       // 16 x 16, also the panel image
// From 1037 to 1044 the ids run in pairs, the 16 x 16 image first and its 32 x 32 one next, as
// 1037 and 1038 here.
inline constexpr std::uint32_t kPngCheckInLarge = 1038;       // 32 x 32
inline constexpr std::uint32_t kPngCheckOutSmall = 1039;      // 16 x 16
inline constexpr std::uint32_t kPngCheckOutLarge = 1040;      // 32 x 32
inline constexpr std::uint32_t kPngDiscardSmall = 1041;       // 16 x 16
inline constexpr std::uint32_t kPngDiscardLarge = 1042;       // 32 x 32
inline constexpr std::uint32_t kPngPropertiesSmall = 1043;    // 16 x 16
inline constexpr std::uint32_t kPngPropertiesLarge = 1044;    // 32 x 32
inline constexpr std::uint32_t kPngBrowseButton = 1064;       // 32 x 32
inline constexpr std::uint32_t kPngSiteEntry = 1065;          // 32 x 32
inline constexpr std::uint32_t kPngFolderRow = 1079;          // 16 x 16
// 1082 and 1083 are not a small and large pair like the ones above: both are 32 x 32 and they
// differ in the reader or editor role.
inline constexpr std::uint32_t kPngRecentGroupReader = 1082;  // 32 x 32
inline constexpr std::uint32_t kPngRecentGroupEditor = 1083;  // 32 x 32

// Icons (ResourceType::kIcon, PNG bytes).
inline constexpr std::uint32_t kIconQuestion = 1009;          // 32 x 32
// Icons take the "icon_" prefix in their file names, so this one is "icon_1022". An image moved
// between the PNG and icon groups needs its file renamed even if it keeps its number.
inline constexpr std::uint32_t kIconInformation = 1022;       // 32 x 32
inline constexpr std::uint32_t kIconParentFolder = 1075;      // 16 x 16, arrow up
inline constexpr std::uint32_t kIconAddService = 1076;        // 32 x 32
inline constexpr std::uint32_t kIconTermSet = 1088;           // 16 x 16, stack of folders
inline constexpr std::uint32_t kIconTermWithChildren = 1089;  // 16 x 16, folder with a document
inline constexpr std::uint32_t kIconTerm = 1090;              // 16 x 16, document with a tick

// Control ids shared by every dialog.
inline constexpr std::uint32_t kIdOk = 1;
// 1 and 2 are the values Windows gives IDOK and IDCANCEL. The dialogs' own control ids below start
// at 1000, so they cannot collide with these two.
inline constexpr std::uint32_t kIdCancel = 2;
// Several statics in one dialog may carry this id, so it cannot pick out a single control. A
// static whose text or visibility must change needs an id of its own.
inline constexpr std::uint32_t kIdUnnamedStatic = 0xFFFF;

namespace check_out_prompt {
// Control ids are unique only within one dialog, hence a namespace for each. 1010 is kSourceEdit
// here but kCommentHeading in check_in, and as both are plain integers the compiler accepts the
// wrong one.
inline constexpr std::uint32_t kQuestionIcon = 1000;
inline constexpr std::uint32_t kYouWillOpenLabel = 1001;
inline constexpr std::uint32_t kFileNameLabel = 1002;
inline constexpr std::uint32_t kSourceLabel = 1003;
inline constexpr std::uint32_t kTipLabel = 1004;
inline constexpr std::uint32_t kCheckOutAndOpenButton = 1005;
inline constexpr std::uint32_t kFileNameEdit = 1009;
inline constexpr std::uint32_t kSourceEdit = 1010;
}  // namespace check_out_prompt

namespace check_in {
inline constexpr std::uint32_t kCommentHeading = 1010;
inline constexpr std::uint32_t kCommentEdit = 1011;
inline constexpr std::uint32_t kKeepCheckedOutBox = 1012;
inline constexpr std::uint32_t kCommentRule = 1013;
inline constexpr std::uint32_t kVersionTypeRule = 1014;
inline constexpr std::uint32_t kVersionTypeHeading = 1019;
// The three version radios are consecutive, and no other control of this dialog falls between 1020
// and 1022, so the range from first to last names exactly this group.
inline constexpr std::uint32_t kMinorVersionRadio = 1020;
inline constexpr std::uint32_t kMajorVersionRadio = 1021;
inline constexpr std::uint32_t kOverwriteMinorRadio = 1022;
inline constexpr std::uint32_t kVersionQuestion = 1023;
}  // namespace check_in

namespace doc_properties {
// The same name can have another value elsewhere: kTipLabel is 1014 here, 1004 in check_out_prompt
// and 1003 in kept_copies. Qualify the name with its namespace where more than one dialog is in
// reach.
inline constexpr std::uint32_t kTipLabel = 1014;
inline constexpr std::uint32_t kInformationIcon = 1015;
inline constexpr std::uint32_t kPropertyList = 1016;
}  // namespace doc_properties

namespace edit_property {
inline constexpr std::uint32_t kBooleanBox = 1012;
inline constexpr std::uint32_t kTextEdit = 1017;
// 1018 is the name label in all five property editors: this one, edit_url, edit_multi_list,
// edit_terms and edit_user_group. Code that finds the label by number works across them only while
// the five values stay equal.
inline constexpr std::uint32_t kNameLabel = 1018;
inline constexpr std::uint32_t kNoteEdit = 1026;
inline constexpr std::uint32_t kDatePicker = 1027;
inline constexpr std::uint32_t kTimePicker = 1029;
inline constexpr std::uint32_t kNumberEdit = 1032;
inline constexpr std::uint32_t kPercentLabel = 1033;
inline constexpr std::uint32_t kChoiceList = 1044;
}  // namespace edit_property

namespace kept_copy {
inline constexpr std::uint32_t kQuestionIcon = 1000;
inline constexpr std::uint32_t kIntroLabel = 1001;
inline constexpr std::uint32_t kFileNameLabel = 1002;
inline constexpr std::uint32_t kFileNameEdit = 1003;
inline constexpr std::uint32_t kKeptCopyLabel = 1004;
inline constexpr std::uint32_t kKeptCopyEdit = 1005;
inline constexpr std::uint32_t kChoicesLabel = 1006;
inline constexpr std::uint32_t kOpenServerCopyButton = 1007;
// Keep Both is 1008 here but 1005 in overwrite, and 1005 in this dialog is kKeptCopyEdit.
inline constexpr std::uint32_t kKeepBothButton = 1008;
}  // namespace kept_copy

namespace overwrite {
inline constexpr std::uint32_t kQuestionIcon = 1000;
inline constexpr std::uint32_t kQuestionLabel = 1001;
inline constexpr std::uint32_t kFileNameLabel = 1002;
// The file name label and edit have the same numbers as in kept_copy, but the likeness ends at
// 1004, which is kChoicesLabel here and kKeptCopyLabel there.
inline constexpr std::uint32_t kFileNameEdit = 1003;
inline constexpr std::uint32_t kChoicesLabel = 1004;
inline constexpr std::uint32_t kKeepBothButton = 1005;
}  // namespace overwrite

namespace kept_copies {
inline constexpr std::uint32_t kIntroLabel = 1001;
inline constexpr std::uint32_t kCopyList = 1002;
inline constexpr std::uint32_t kTipLabel = 1003;
// 1004 here, while kOpenButton in version_history is 1002, the number of the list in this dialog.
inline constexpr std::uint32_t kOpenButton = 1004;
inline constexpr std::uint32_t kSaveToFolderButton = 1005;
inline constexpr std::uint32_t kDiscardButton = 1006;
}  // namespace kept_copies

namespace save_kept_copy {
inline constexpr std::uint32_t kPromptLabel = 1001;
inline constexpr std::uint32_t kFolderEdit = 1002;
}  // namespace save_kept_copy

namespace version_history {
inline constexpr std::uint32_t kVersionList = 1001;
inline constexpr std::uint32_t kOpenButton = 1002;
inline constexpr std::uint32_t kRestoreButton = 1003;
}  // namespace version_history

namespace check_out_when_save {
// This is the control that shows the picture, not the picture itself, whose resource id is
// kIconInformation (1022). The like-named control in doc_properties is 1015.
inline constexpr std::uint32_t kInformationIcon = 1000;
inline constexpr std::uint32_t kMessageLabel = 1024;
}  // namespace check_out_when_save

namespace add_service {
inline constexpr std::uint32_t kPromptLabel = 1014;
inline constexpr std::uint32_t kAddressCombo = 1036;
inline constexpr std::uint32_t kRibbonHeading = 1083;
inline constexpr std::uint32_t kClassicHeading = 1085;
inline constexpr std::uint32_t kBandSeparator = 1086;
inline constexpr std::uint32_t kHeadingBand = 1087;
// A control id, unrelated to the icon resource kIconTermSet, which is also 1088.
inline constexpr std::uint32_t kHiddenIcon = 1088;
inline constexpr std::uint32_t kHeadingPicture = 1089;
}  // namespace add_service

namespace online_browser {
inline constexpr std::uint32_t kItemList = 1037;
inline constexpr std::uint32_t kFolderAddressLabel = 1045;
inline constexpr std::uint32_t kFilterList = 1054;
inline constexpr std::uint32_t kFileNameEdit = 1072;
inline constexpr std::uint32_t kFileNameLabel = 1073;
inline constexpr std::uint32_t kShowLabel = 1074;
}  // namespace online_browser

namespace web_sign_in {
inline constexpr std::uint32_t kBrowserPlace = 1052;
}  // namespace web_sign_in

namespace edit_url {
inline constexpr std::uint32_t kNameLabel = 1018;
inline constexpr std::uint32_t kAddressEdit = 1032;
inline constexpr std::uint32_t kDescriptionEdit = 1033;
inline constexpr std::uint32_t kUrlLabel = 1045;
inline constexpr std::uint32_t kDescriptionLabel = 1062;
}  // namespace edit_url

namespace edit_multi_list {
inline constexpr std::uint32_t kNameLabel = 1018;
inline constexpr std::uint32_t kEntryList = 1064;
}  // namespace edit_multi_list

namespace edit_terms {
inline constexpr std::uint32_t kNameLabel = 1018;
// 1032 holds the picked terms here, but in edit_user_group it is the search text and the picked
// people are in 1070.
inline constexpr std::uint32_t kPickedEdit = 1032;
inline constexpr std::uint32_t kAddButton = 1053;
inline constexpr std::uint32_t kTermTree = 1066;
inline constexpr std::uint32_t kClearButton = 1067;
}  // namespace edit_terms

namespace edit_user_group {
inline constexpr std::uint32_t kNameLabel = 1018;
inline constexpr std::uint32_t kSearchEdit = 1032;
// 1053 is Search here but Add in edit_terms, where this dialog's Add is 1069. Only Clear, 1067,
// agrees between the two, so button handling cannot be copied over by number.
inline constexpr std::uint32_t kSearchButton = 1053;
inline constexpr std::uint32_t kClearButton = 1067;
inline constexpr std::uint32_t kResultList = 1068;
inline constexpr std::uint32_t kAddButton = 1069;
inline constexpr std::uint32_t kPickedEdit = 1070;
}  // namespace edit_user_group

namespace site_entry_page {
inline constexpr std::uint32_t kTitleStatic = 1018;
inline constexpr std::uint32_t kBrowseButton = 1053;
// The numbers do not pair lists with headings in order: the recent folders are list 1076 under
// heading 1078, the current folder is list 1081 under heading 1077.
inline constexpr std::uint32_t kRecentFoldersList = 1076;
inline constexpr std::uint32_t kCurrentFolderHeading = 1077;
inline constexpr std::uint32_t kRecentFoldersHeading = 1078;
inline constexpr std::uint32_t kCurrentFolderList = 1081;
}  // namespace site_entry_page

}  // namespace tarnwick::res
