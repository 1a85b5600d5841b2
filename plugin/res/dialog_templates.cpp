/*
 * Holds the plugin's dialog layouts as compile-time tables and hands them out as one read-only
 * span. Each dialog has an array of controls, built with small helpers that fix the common ids,
 * sizes and styles; Dialog() ties such an array to an id, caption, size and font, and kDialogs
 * gathers the results. A template refers to its array instead of copying it, which works because
 * the arrays have static storage. A new dialog needs both its array and a row in kDialogs, or
 * DialogTemplates() will not include it. Texts left empty show nothing until other code sets them.
 */
#include "plugin/res/dialog_templates.h"

#include <iterator>

#include "plugin/res/resource_ids.h"

namespace tarnwick::res {
namespace {

using platform::dialogs::ControlKind;
using platform::dialogs::ControlTemplate;
using platform::dialogs::DialogTemplate;
namespace pd = platform::dialogs;

// Dialog() puts this face and the size below into every template, so a change here reaches all
// dialogs at once, and each fixed label width has to be checked against it.
constexpr const char16_t* kFontFace = u"Tahoma";
constexpr std::uint16_t kFontPointSize = 9;

// A modal dialog with a caption bar and a close box.
constexpr std::uint32_t kModalDialog = pd::kDialogCaption | pd::kDialogSystemMenu | pd::kDialogModalFrame;

// Styles every control of a kind gets, so that Tab reaches it and edits
// scroll instead of stopping at their right edge.
constexpr std::uint32_t kTab = pd::kStyleTabStop;
constexpr std::uint32_t kButton = kTab;
// No table gives this style to more than one control, so Enter has a single meaning. When another
// button is to be the default, OK must be passed kButton, as in kOverwriteControls.
constexpr std::uint32_t kDefaultButton = kTab | pd::kStyleDefault;
constexpr std::uint32_t kLineEdit = kTab | pd::kStyleBorder | pd::kStyleAutoHScroll;
// Keeps the tab stop and sideways scrolling of kLineEdit, so a file name longer than the box can
// still be reached and read to its end, though not changed.
constexpr std::uint32_t kReadOnlyLineEdit = kLineEdit | pd::kStyleReadOnly;
constexpr std::uint32_t kListView = kTab | pd::kStyleBorder | pd::kStyleReport;
// For lists whose buttons or double-click act on one row; the code behind them then has at most
// one selected row to deal with.
constexpr std::uint32_t kSingleListView = kListView | pd::kStyleSingleSelection;
// Added to a control's other styles, not used in their place: a hidden button keeps its tab stop
// and needs only to be shown.
constexpr std::uint32_t kHidden = pd::kStyleHidden;
// For labels, rules and icons, which Tab should pass over, and for the radio buttons after the
// first in a group.
constexpr std::uint32_t kNone = pd::kStyleNone;

// Takes the place as four plain numbers and nests them into the template's rectangle. `text` must
// have static storage, such as a literal, because the constexpr tables refer to it for as long as
// the program runs.
constexpr ControlTemplate Control(std::uint32_t id, ControlKind kind, const char16_t* text, std::int16_t x,
                                  std::int16_t y, std::int16_t width, std::int16_t height,
                                  std::uint32_t style) {
  return ControlTemplate{id, kind, text, {x, y, width, height}, style};
}

// The accepting button, with kIdOk and a fixed size of 50 by 14. A caption that needs more room is
// written out with Control() and kIdOk instead, as "Check Out and Save" is with a width of 78.
constexpr ControlTemplate OkButton(const char16_t* text, std::int16_t x, std::int16_t y,
                                   std::uint32_t style = kDefaultButton) {
  return Control(kIdOk, ControlKind::kButton, text, x, y, 50, 14, style);
}

// Not the default button unless a style says so. Dialogs that word this answer differently
// ("Close", "Don't Save") write it out with Control() but keep kIdCancel, so the id means the same
// everywhere.
constexpr ControlTemplate CancelButton(std::int16_t x, std::int16_t y, std::uint32_t style = kButton) {
  return Control(kIdCancel, ControlKind::kButton, u"Cancel", x, y, 50, 14, style);
}

// N is deduced from the array, so the stored count follows when a control is added or removed. The
// origin stays 0, 0: a template fixes only the dialog's size. `controls` must outlive the
// template, which keeps no copy.
template <std::size_t N>
constexpr DialogTemplate Dialog(std::uint32_t id, const char16_t* caption, std::int16_t width,
                                std::int16_t height, std::uint32_t style,
                                const ControlTemplate (&controls)[N]) {
  return DialogTemplate{id, caption, {0, 0, width, height}, style, kFontFace, kFontPointSize, controls, N};
}

namespace cop = check_out_prompt;
// Open carries kIdOk and is the default, so Enter opens without checking out; checking out takes
// the button with its own id. The buttons form one row: 40 + 76 = 116, then Open from 121 to 171
// and Cancel from 177 to 227, inside the width of 250.
constexpr ControlTemplate kCheckOutPromptControls[] = {
    Control(cop::kQuestionIcon, ControlKind::kIcon, u"1009", 14, 14, 20, 20, pd::kStyleCentreImage),
    Control(cop::kYouWillOpenLabel, ControlKind::kLabel, u"You will open:", 41, 14, 46, 8, kNone),
    Control(cop::kFileNameLabel, ControlKind::kLabel, u"File Name:", 41, 31, 41, 8, kNone),
    Control(cop::kFileNameEdit, ControlKind::kEdit, u"", 76, 31, 149, 12, kReadOnlyLineEdit),
    Control(cop::kSourceLabel, ControlKind::kLabel, u"Source:", 51, 46, 32, 8, kNone),
    Control(cop::kSourceEdit, ControlKind::kEdit, u"", 76, 46, 149, 12, kReadOnlyLineEdit),
    Control(cop::kTipLabel, ControlKind::kLabel,
            u"Tip: When finished with the file, you can check it in using the SharePoint menu.", 41, 66, 202,
            19, kNone),
    Control(cop::kCheckOutAndOpenButton, ControlKind::kButton, u"Check Out and Open", 40, 91, 76, 14,
            kButton),
    OkButton(u"Open", 121, 91),
    CancelButton(177, 91),
};

namespace ci = check_in;
// The order matters: the radio group runs from the minor version button, which starts it, to the
// comment heading, which starts the next. A further radio button must go between these two. Only
// the first has a tab stop, so the group counts as one stop, and all three captions are empty
// here. In the comment box kStyleWantReturn makes Enter a line break instead of a press of the
// default OK.
constexpr ControlTemplate kCheckInControls[] = {
    Control(ci::kVersionTypeHeading, ControlKind::kLabel, u"Version Type", 14, 14, 42, 8, kNone),
    Control(ci::kVersionTypeRule, ControlKind::kSeparator, u"", 14, 27, 233, 1, kNone),
    Control(ci::kVersionQuestion, ControlKind::kLabel, u"What kind of version would you like to check in?",
            14, 33, 153, 8, kNone),
    Control(ci::kMinorVersionRadio, ControlKind::kRadioButton, u"", 14, 42, 230, 10,
            kTab | pd::kStyleGroupStart),
    Control(ci::kMajorVersionRadio, ControlKind::kRadioButton, u"", 14, 55, 230, 10, kNone),
    Control(ci::kOverwriteMinorRadio, ControlKind::kRadioButton, u"", 14, 68, 230, 10, kNone),
    // Starts a new group so that the radio group ends above it.
    Control(ci::kCommentHeading, ControlKind::kLabel, u"Version Comments", 14, 92, 59, 8,
            pd::kStyleGroupStart),
    Control(ci::kCommentRule, ControlKind::kSeparator, u"", 14, 104, 233, 1, kNone),
    Control(ci::kCommentEdit, ControlKind::kEdit, u"", 14, 112, 233, 51,
            kTab | pd::kStyleBorder | pd::kStyleMultiLine | pd::kStyleWantReturn | pd::kStyleVScroll |
                pd::kStyleHScroll),
    Control(ci::kKeepCheckedOutBox, ControlKind::kCheckBox,
            u"&Keep the document checked out after checking in this version.", 15, 170, 215, 10, kTab),
    OkButton(u"OK", 140, 189),
    CancelButton(197, 189),
};

namespace dp = doc_properties;
// The list takes a single selection because the tip promises that a double-click edits one
// property. kStyleShowSelectionAlways keeps that row marked while the focus is elsewhere.
constexpr ControlTemplate kDocPropertiesControls[] = {
    Control(dp::kInformationIcon, ControlKind::kIcon, u"1022", 15, 13, 16, 14, kNone),
    Control(dp::kTipLabel, ControlKind::kLabel, u"Tip: Double-click a property to edit it.", 37, 17, 119, 8,
            kNone),
    Control(dp::kPropertyList, ControlKind::kListView, u"", 14, 36, 261, 201,
            kSingleListView | pd::kStyleShowSelectionAlways),
    OkButton(u"OK", 169, 249),
    CancelButton(226, 249),
};

// Every kind's control sits in the same place; the editor hides the ones
// its property does not need.
namespace ep = edit_property;
// Only the choice list starts hidden; the other kinds' controls are visible in the template and
// lie on each other until they are hidden. Date and time are used side by side: the date ends at
// 15 + 100 = 115 and the time runs from 127 to 196, the right edge of the text box (15 + 181). The
// percent sign at 91 follows the number box, which ends at 89.
constexpr ControlTemplate kEditPropertyControls[] = {
    Control(ep::kNameLabel, ControlKind::kLabel, u"", 15, 14, 121, 8, kNone),
    Control(ep::kTextEdit, ControlKind::kEdit, u"", 15, 27, 181, 14, kLineEdit),
    Control(ep::kNoteEdit, ControlKind::kEdit, u"", 15, 27, 181, 14,
            kTab | pd::kStyleBorder | pd::kStyleMultiLine | pd::kStyleWantReturn | pd::kStyleVScroll),
    Control(ep::kDatePicker, ControlKind::kDatePicker, u"", 15, 26, 100, 15, kTab),
    Control(ep::kTimePicker, ControlKind::kTimePicker, u"", 127, 26, 69, 15, kTab),
    Control(ep::kBooleanBox, ControlKind::kCheckBox, u"", 15, 23, 180, 10, kTab),
    Control(ep::kNumberEdit, ControlKind::kEdit, u"", 15, 27, 74, 14, kLineEdit),
    Control(ep::kPercentLabel, ControlKind::kLabel, u"%", 91, 30, 8, 8, kNone),
    Control(ep::kChoiceList, ControlKind::kDropDownList, u"", 15, 7, 181, 30,
            kTab | pd::kStyleVScroll | kHidden),
    OkButton(u"OK", 88, 49),
    CancelButton(146, 49),
};

namespace cows = check_out_when_save;
// There are two answers only, so the dialog offers no way to save without checking out. Enter
// takes the check-out; Cancel is the way to decline.
constexpr ControlTemplate kCheckOutWhenSaveControls[] = {
    Control(cows::kInformationIcon, ControlKind::kIcon, u"1022", 14, 14, 20, 20, kNone),
    Control(cows::kMessageLabel, ControlKind::kLabel,
            u"File is not checked out. You have to check out the file and continue with the save "
            u"operation.",
            42, 14, 262, 28, kNone),
    Control(kIdOk, ControlKind::kButton, u"Check Out and Save", 157, 47, 78, 14, kDefaultButton),
    CancelButton(241, 47),
};

namespace kc = kept_copy;
// Enter opens the kept copy, since that button is the default; the one answer that removes the
// copy has to be picked on purpose and has its own id. The four buttons fill the row from 14 to
// 291 of 305, so a longer caption means moving its neighbours or widening the dialog.
constexpr ControlTemplate kKeptCopyControls[] = {
    Control(kc::kQuestionIcon, ControlKind::kIcon, u"1009", 14, 14, 20, 20, pd::kStyleCentreImage),
    Control(kc::kIntroLabel, ControlKind::kLabel,
            u"Changes to this document that never reached the server are kept in a local copy.", 41, 14, 250,
            16, kNone),
    Control(kc::kFileNameLabel, ControlKind::kLabel, u"File Name:", 41, 36, 41, 8, kNone),
    Control(kc::kFileNameEdit, ControlKind::kEdit, u"", 86, 35, 205, 12, kReadOnlyLineEdit),
    Control(kc::kKeptCopyLabel, ControlKind::kLabel, u"Kept Copy:", 41, 52, 41, 8, kNone),
    Control(kc::kKeptCopyEdit, ControlKind::kEdit, u"", 86, 51, 205, 12, kReadOnlyLineEdit),
    Control(kc::kChoicesLabel, ControlKind::kLabel,
            u"Open the Server's Copy removes the kept copy. Keep Both opens the server's copy and "
            u"keeps yours for later.",
            41, 70, 250, 16, kNone),
    Control(kIdOk, ControlKind::kButton, u"Open My Kept Copy", 14, 93, 70, 14, kDefaultButton),
    Control(kc::kOpenServerCopyButton, ControlKind::kButton, u"Open the Server's Copy", 90, 93, 86, 14,
            kButton),
    Control(kc::kKeepBothButton, ControlKind::kButton, u"Keep Both", 182, 93, 50, 14, kButton),
    CancelButton(241, 93),
};

// The safe answer is the default: Enter, like Esc and the close box,
// saves nothing.
namespace ow = overwrite;
// The question and the explanation of the choices are empty here and must be set before the user
// can tell what is asked. OK means overwrite and is passed kButton, which leaves the default style
// to "Don't Save"; that button keeps kIdCancel, so refusing and closing give one result.
constexpr ControlTemplate kOverwriteControls[] = {
    Control(ow::kQuestionIcon, ControlKind::kIcon, u"1009", 14, 14, 20, 20, pd::kStyleCentreImage),
    Control(ow::kQuestionLabel, ControlKind::kLabel, u"", 41, 14, 250, 24, kNone),
    Control(ow::kFileNameLabel, ControlKind::kLabel, u"File Name:", 41, 42, 41, 8, kNone),
    Control(ow::kFileNameEdit, ControlKind::kEdit, u"", 86, 41, 205, 12, kReadOnlyLineEdit),
    Control(ow::kChoicesLabel, ControlKind::kLabel, u"", 41, 60, 250, 32, kNone),
    OkButton(u"Overwrite", 127, 98, kButton),
    Control(ow::kKeepBothButton, ControlKind::kButton, u"Keep Both", 183, 98, 50, 14, kButton),
    Control(kIdCancel, ControlKind::kButton, u"Don't Save", 241, 98, 50, 14, kDefaultButton),
};

// Close is the default: Enter, like Esc, changes nothing.
namespace kcs = kept_copies;
// No control has kIdOk: the three actions have their own ids and Close is kIdCancel. The marked
// letters O, S and D differ, and a new button's letter must differ from them too.
constexpr ControlTemplate kKeptCopiesControls[] = {
    Control(kcs::kIntroLabel, ControlKind::kLabel,
            u"These local copies hold changes that never reached the SharePoint server.", 14, 14, 372, 8,
            kNone),
    Control(kcs::kCopyList, ControlKind::kListView, u"", 14, 27, 372, 128,
            kSingleListView | pd::kStyleShowSelectionAlways),
    Control(kcs::kTipLabel, ControlKind::kLabel,
            u"Open shows a kept copy read-only. To send it to the server, open its document from the "
            u"server: the kept copy is offered then.",
            14, 160, 372, 16, kNone),
    Control(kcs::kOpenButton, ControlKind::kButton, u"&Open", 14, 182, 50, 14, kButton),
    Control(kcs::kSaveToFolderButton, ControlKind::kButton, u"&Save To Folder...", 70, 182, 70, 14, kButton),
    Control(kcs::kDiscardButton, ControlKind::kButton, u"&Discard", 146, 182, 50, 14, kButton),
    Control(kIdCancel, ControlKind::kButton, u"Close", 336, 182, 50, 14, kDefaultButton),
};

namespace skc = save_kept_copy;
// The folder can be typed, as the edit is not read-only, so its text may be any string when Save
// is pressed. Cancel ends at 196 + 50 = 246, level with the edit (14 + 232).
constexpr ControlTemplate kSaveKeptCopyControls[] = {
    Control(skc::kPromptLabel, ControlKind::kLabel, u"", 14, 14, 232, 8, kNone),
    Control(skc::kFolderEdit, ControlKind::kEdit, u"", 14, 26, 232, 14, kLineEdit),
    OkButton(u"Save", 140, 48),
    CancelButton(196, 48),
};

namespace vh = version_history;
// Close is the default, so Enter never restores a version by accident. The frame, the list's width
// and the button row match the kept copies dialog: both are 400 by 204 with buttons at 182, and
// the list and Close both end at 386.
constexpr ControlTemplate kVersionHistoryControls[] = {
    Control(vh::kVersionList, ControlKind::kListView, u"", 14, 14, 372, 160,
            kSingleListView | pd::kStyleShowSelectionAlways),
    Control(vh::kOpenButton, ControlKind::kButton, u"&Open", 14, 182, 50, 14, kButton),
    Control(vh::kRestoreButton, ControlKind::kButton, u"&Restore", 70, 182, 50, 14, kButton),
    Control(kIdCancel, ControlKind::kButton, u"Close", 336, 182, 50, 14, kDefaultButton),
};

namespace as = add_service;
// Carries two looks in one table. The ribbon heading, prompt, address box and Next are visible at
// first; Cancel, the heading band, picture, classic heading, icon and separator are hidden, and
// code that wants the classic look must show them and hide the ribbon heading. Cancel keeps its
// tab stop, so showing it is enough to make it usable.
constexpr ControlTemplate kAddServiceControls[] = {
    Control(as::kRibbonHeading, ControlKind::kLabel, u"Add a service", 14, 14, 180, 27, kNone),
    Control(as::kPromptLabel, ControlKind::kLabel, u"Type the URL you would like to use to sign in.", 12, 52,
            181, 8, kNone),
    Control(as::kAddressCombo, ControlKind::kComboBox, u"", 12, 75, 220, 30,
            kTab | pd::kStyleSortAscending | pd::kStyleAutoHScroll | pd::kStyleVScroll),
    OkButton(u"Next", 12, 100),
    CancelButton(183, 185, kButton | kHidden),
    Control(as::kHeadingBand, ControlKind::kLabel, u"", 0, 0, 243, 44, kHidden),
    Control(as::kHeadingPicture, ControlKind::kPicture, u"", 15, 127, 20, 20, kHidden),
    Control(as::kClassicHeading, ControlKind::kLabel, u"Add a service", 15, 130, 84, 14, kHidden),
    Control(as::kHiddenIcon, ControlKind::kIcon, u"1076", 206, 126, 20, 20, kHidden),
    Control(as::kBandSeparator, ControlKind::kSeparator, u"", 0, 175, 243, 1, kHidden),
};

namespace ob = online_browser;
constexpr ControlTemplate kOnlineBrowserControls[] = {
    Control(ob::kFolderAddressLabel, ControlKind::kLabel, u"http://", 13, 14, 260, 8, kNone),
    Control(ob::kItemList, ControlKind::kListView, u"", 13, 37, 260, 198,
            kListView | pd::kStyleNoColumnHeader),
    Control(ob::kFileNameLabel, ControlKind::kLabel, u"File name:", 14, 245, 32, 8, kHidden),
    Control(ob::kFileNameEdit, ControlKind::kEdit, u"", 48, 244, 225, 12, kLineEdit | kHidden),
    Control(ob::kShowLabel, ControlKind::kLabel, u"Show:", 14, 265, 21, 8, kNone),
    Control(ob::kFilterList, ControlKind::kDropDownList, u"", 37, 263, 101, 30, kTab | pd::kStyleVScroll),
    OkButton(u"Open", 167, 262),
    CancelButton(224, 262),
};

// One empty label covers the whole dialog and marks the place for the browser. Its 389 by 262
// repeats the size given in kDialogs, so the two must change together. With no buttons in the
// table, the caption's close box is the way out that the template itself offers.
constexpr ControlTemplate kWebSignInControls[] = {
    Control(web_sign_in::kBrowserPlace, ControlKind::kLabel, u"", 0, 0, 389, 262, kNone),
};

namespace eu = edit_url;
// Address and description are separate edits, so one property yields two texts. OK is passed
// kButton, so no control in this table has the default style.
constexpr ControlTemplate kEditUrlControls[] = {
    Control(eu::kNameLabel, ControlKind::kLabel, u"", 11, 11, 128, 8, kNone),
    Control(eu::kUrlLabel, ControlKind::kLabel, u"URL", 16, 27, 13, 8, kNone),
    Control(eu::kAddressEdit, ControlKind::kEdit, u"", 15, 41, 180, 13, kLineEdit),
    Control(eu::kDescriptionLabel, ControlKind::kLabel, u"Description", 15, 61, 54, 8, kNone),
    Control(eu::kDescriptionEdit, ControlKind::kEdit, u"", 15, 75, 180, 13, kLineEdit),
    OkButton(u"OK", 89, 101, kButton),
    CancelButton(145, 101),
};

// The list selects one row at a time, so its selection alone cannot hold several chosen entries;
// the code behind the dialog has to keep them in another way.
constexpr ControlTemplate kEditMultiListControls[] = {
    Control(edit_multi_list::kNameLabel, ControlKind::kLabel, u"", 12, 9, 109, 8, kNone),
    Control(edit_multi_list::kEntryList, ControlKind::kListView, u"", 10, 24, 206, 164, kSingleListView),
    OkButton(u"OK", 114, 198),
    CancelButton(167, 198),
};

namespace et = edit_terms;
// The picked box is read-only: its content changes through Add and Clear, not by typing, which
// keeps out text that names no term in the tree.
constexpr ControlTemplate kEditTermsControls[] = {
    Control(et::kNameLabel, ControlKind::kLabel, u"", 11, 9, 155, 8, kNone),
    Control(et::kTermTree, ControlKind::kTreeView, u"", 10, 22, 230, 204, kTab | pd::kStyleBorder),
    Control(et::kAddButton, ControlKind::kButton, u"Add->", 9, 231, 50, 14, kButton),
    Control(et::kPickedEdit, ControlKind::kEdit, u"", 63, 231, 124, 14, kReadOnlyLineEdit),
    Control(et::kClearButton, ControlKind::kButton, u"Clear", 191, 231, 50, 14, kButton),
    OkButton(u"OK", 137, 251),
    CancelButton(191, 251),
};

namespace eug = edit_user_group;
// Works from top to bottom: a search fills the result list, Add takes the selected row into the
// picked box, and Clear empties it. The picked box is read-only, so a typed name has to go through
// the search. OK, not Search, has the default style.
constexpr ControlTemplate kEditUserGroupControls[] = {
    Control(eug::kNameLabel, ControlKind::kLabel, u"", 10, 9, 145, 8, kNone),
    Control(eug::kSearchEdit, ControlKind::kEdit, u"", 14, 24, 223, 14, kLineEdit),
    Control(eug::kSearchButton, ControlKind::kButton, u"Search", 247, 24, 29, 14, kButton),
    Control(eug::kResultList, ControlKind::kListView, u"", 13, 53, 263, 148, kSingleListView),
    Control(eug::kAddButton, ControlKind::kButton, u"Add->", 12, 211, 50, 14, kButton),
    Control(eug::kPickedEdit, ControlKind::kEdit, u"", 66, 211, 156, 14, kReadOnlyLineEdit),
    Control(eug::kClearButton, ControlKind::kButton, u"Clear", 226, 210, 50, 14, kButton),
    OkButton(u"OK", 178, 236),
    CancelButton(231, 236),
};

// The page resizes its lists and the Browse button to the host's page at
// run time; these places only give the order and a sensible first layout.
namespace sep = site_entry_page;
// A child page inside the host's window, so it has neither OK nor Cancel. Browse comes first in
// the table and thus in the order, though it is placed at the bottom. Both lists ask for
// notifications so that the page hears of clicks; only the recent folders can outgrow their box
// and get a scroll bar.
constexpr ControlTemplate kSiteEntryPageControls[] = {
    Control(sep::kBrowseButton, ControlKind::kButton, u"Browse", 14, 268, 48, 48, kButton),
    Control(sep::kTitleStatic, ControlKind::kLabel, u"Title", 14, 14, 329, 24, kNone),
    Control(sep::kCurrentFolderHeading, ControlKind::kLabel, u"Current Folder", 14, 48, 200, 12, kNone),
    Control(sep::kCurrentFolderList, ControlKind::kListBox, u"", 14, 64, 329, 20, kTab | pd::kStyleNotify),
    Control(sep::kRecentFoldersHeading, ControlKind::kLabel, u"Recent Folders", 14, 96, 200, 12, kNone),
    Control(sep::kRecentFoldersList, ControlKind::kListBox, u"", 14, 112, 329, 148,
            kTab | pd::kStyleNotify | pd::kStyleVScroll),
};

// The captions of 1008, 1036 and 1054 are set at run time.
constexpr DialogTemplate kDialogs[] = {
    Dialog(kDlgCheckOutPrompt, u"", 250, 112, kModalDialog, kCheckOutPromptControls),
    Dialog(kDlgCheckIn, u"Check In", 263, 210, kModalDialog, kCheckInControls),
    Dialog(kDlgDocProperties, u"Document Properties", 290, 270, kModalDialog, kDocPropertiesControls),
    Dialog(kDlgEditProperty, u"Edit", 210, 70, kModalDialog, kEditPropertyControls),
    Dialog(kDlgCheckOutPromptWhenSave, u"", 311, 68, kModalDialog, kCheckOutWhenSaveControls),
    Dialog(kDlgAddService, u"Add", 243, 206, kModalDialog, kAddServiceControls),
    Dialog(kDlgOnlineFileBrowser, u"Open From Online Account", 286, 284, kModalDialog,
           kOnlineBrowserControls),
    Dialog(kDlgWebSignIn, u"", 389, 262, kModalDialog, kWebSignInControls),
    Dialog(kDlgEditUrlProperty, u"Edit", 210, 122, kModalDialog, kEditUrlControls),
    Dialog(kDlgEditMultiList, u"Edit", 227, 219, kModalDialog, kEditMultiListControls),
    Dialog(kDlgEditTerms, u"Edit", 251, 272, kModalDialog, kEditTermsControls),
    Dialog(kDlgEditUserGroup, u"Edit", 290, 258, kModalDialog, kEditUserGroupControls),
    Dialog(kDlgSiteEntryPage, u"", 357, 326, pd::kDialogChild, kSiteEntryPageControls),
    Dialog(kDlgKeptCopy, u"", 305, 117, kModalDialog, kKeptCopyControls),
    Dialog(kDlgVersionHistory, u"Version History", 400, 204, kModalDialog, kVersionHistoryControls),
    Dialog(kDlgOverwrite, u"", 305, 119, kModalDialog, kOverwriteControls),
    Dialog(kDlgKeptCopies, u"Kept Copies", 400, 204, kModalDialog, kKeptCopiesControls),
    Dialog(kDlgSaveKeptCopy, u"Save To Folder", 260, 70, kModalDialog, kSaveKeptCopyControls),
};

}  // namespace

// The span views a constexpr table with static storage, so it and the texts and controls it leads
// to stay valid for the whole run, and the caller frees nothing. Look a dialog up by its id, not
// by its position, which shifts when a row is inserted.
std::span<const DialogTemplate> DialogTemplates() { return kDialogs; }

}  // namespace tarnwick::res
