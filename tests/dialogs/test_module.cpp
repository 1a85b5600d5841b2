/*
 * Builds a small resource table in static memory, so that dialogs can be created from it as from a
 * real module. Each control array is wrapped by Template into a dialog template, the entry table
 * points at the templates and the icon bytes, and the module record points at the entry table.
 * TestModule hands out the address of that record as an untyped handle. Everything is linked by
 * plain pointers, so each object has to exist for the whole program.
 */
#include "tests/dialogs/test_module.h"

#include <iterator>

#include "platform/dialogs/dialog_template.h"
#include "platform/system/module_resources.h"

namespace dialogs_test {
namespace {

namespace pd = platform::dialogs;
using pd::ControlKind;
using pd::ControlTemplate;
using pd::DialogTemplate;
using platform::system::ModuleResources;
using platform::system::ResourceEntry;
using platform::system::ResourceType;

// Short name for the tab stop style, which would otherwise crowd the tables below.
constexpr std::uint32_t kTab = pd::kStyleTabStop;

// Each row is id, kind, text, rectangle and style. Rectangles are left, top, width and height in
// dialog units, so the Cancel button at 197 with width 50 ends at 247, level with the separators
// (14 + 233). The group start on 1020 opens the radio group, and the one on label 1010 ends it
// after 1022.
constexpr ControlTemplate kCheckIn[] = {
    {1019, ControlKind::kLabel, u"Version Type", {14, 14, 42, 8}, 0},
    {1014, ControlKind::kSeparator, u"", {14, 27, 233, 1}, 0},
    {1023, ControlKind::kLabel, u"What kind of version would you like to check in?", {14, 33, 153, 8}, 0},
    {1020, ControlKind::kRadioButton, u"minor", {14, 42, 230, 10}, kTab | pd::kStyleGroupStart},
    {1021, ControlKind::kRadioButton, u"major", {14, 55, 230, 10}, 0},
    {1022, ControlKind::kRadioButton, u"overwrite", {14, 68, 230, 10}, 0},
    {1010, ControlKind::kLabel, u"Version Comments", {14, 92, 59, 8}, pd::kStyleGroupStart},
    {1013, ControlKind::kSeparator, u"", {14, 104, 233, 1}, 0},
    {1011,
     ControlKind::kEdit,
     u"",
     {14, 112, 233, 51},
     kTab | pd::kStyleBorder | pd::kStyleMultiLine | pd::kStyleWantReturn | pd::kStyleVScroll},
    {1012, ControlKind::kCheckBox, u"&Keep the document checked out", {15, 170, 215, 10}, kTab},
    {1, ControlKind::kButton, u"OK", {140, 189, 50, 14}, kTab | pd::kStyleDefault},
    {2, ControlKind::kButton, u"Cancel", {197, 189, 50, 14}, kTab},
};

// The file name label and edit (1073 and 1072) are present but hidden, so their ids can be found
// although nothing of them shows.
constexpr ControlTemplate kBrowser[] = {
    {1045, ControlKind::kLabel, u"http://", {13, 14, 260, 8}, 0},
    {1037,
     ControlKind::kListView,
     u"",
     {13, 37, 260, 198},
     kTab | pd::kStyleBorder | pd::kStyleReport | pd::kStyleNoColumnHeader},
    {1073, ControlKind::kLabel, u"File name:", {14, 245, 32, 8}, pd::kStyleHidden},
    {1072, ControlKind::kEdit, u"", {48, 244, 225, 12}, kTab | pd::kStyleHidden},
    {1074, ControlKind::kLabel, u"Show:", {14, 265, 21, 8}, 0},
    {1054, ControlKind::kDropDownList, u"", {37, 263, 101, 30}, kTab},
    {1, ControlKind::kButton, u"Open", {167, 262, 50, 14}, kTab | pd::kStyleDefault},
    {2, ControlKind::kButton, u"Cancel", {224, 262, 50, 14}, kTab},
};

namespace s = sampler;
// Row order matters for the radio buttons: A opens the group, B and C follow without a group
// start, and the label after them opens the next group. A row put between them with a group start
// would split the group. The two list views differ in selection and column header styles, so both
// forms can be tested.
constexpr ControlTemplate kSampler[] = {
    {s::kHeading, ControlKind::kLabel, u"Heading", {7, 7, 100, 8}, 0},
    {s::kName, ControlKind::kEdit, u"", {7, 18, 100, 12}, kTab | pd::kStyleBorder},
    {s::kNotes, ControlKind::kEdit, u"", {7, 32, 100, 30}, kTab | pd::kStyleMultiLine | pd::kStyleWantReturn},
    {s::kAgree, ControlKind::kCheckBox, u"Agree", {7, 64, 100, 10}, kTab},
    {s::kRadioA, ControlKind::kRadioButton, u"A", {7, 76, 30, 10}, kTab | pd::kStyleGroupStart},
    {s::kRadioB, ControlKind::kRadioButton, u"B", {40, 76, 30, 10}, 0},
    {s::kRadioC, ControlKind::kRadioButton, u"C", {73, 76, 30, 10}, 0},
    {s::kAfterGroup, ControlKind::kLabel, u"After", {7, 88, 30, 8}, pd::kStyleGroupStart},
    {s::kAddress, ControlKind::kComboBox, u"", {7, 98, 100, 30}, kTab | pd::kStyleSortAscending},
    {s::kFilter, ControlKind::kDropDownList, u"", {7, 112, 100, 30}, kTab},
    {s::kRows, ControlKind::kListView, u"", {110, 7, 100, 60}, kTab | pd::kStyleBorder | pd::kStyleReport},
    {s::kTerms, ControlKind::kTreeView, u"", {110, 70, 100, 60}, kTab},
    {s::kDate, ControlKind::kDatePicker, u"", {7, 126, 50, 12}, kTab},
    {s::kTime, ControlKind::kTimePicker, u"", {60, 126, 40, 12}, kTab},
    {s::kIcon, ControlKind::kIcon, u"1009", {7, 140, 20, 20}, 0},
    {s::kSecret, ControlKind::kLabel, u"secret", {30, 140, 20, 8}, pd::kStyleHidden},
    {s::kSingleRows,
     ControlKind::kListView,
     u"",
     {110, 132, 100, 40},
     kTab | pd::kStyleReport | pd::kStyleSingleSelection | pd::kStyleNoColumnHeader},
    {1, ControlKind::kButton, u"OK", {110, 180, 50, 14}, kTab | pd::kStyleDefault},
    {2, ControlKind::kButton, u"Cancel", {165, 180, 50, 14}, kTab},
};

constexpr std::uint32_t kModal = pd::kDialogCaption | pd::kDialogSystemMenu | pd::kDialogModalFrame;

// The array is taken by reference so that N is deduced from it and the stored control count
// follows when rows are added. The template keeps a pointer to the rows, not a copy, so pass only
// arrays with static storage.
template <std::size_t N>
constexpr DialogTemplate Template(std::uint32_t id, const char16_t* caption, std::int16_t width,
                                  std::int16_t height, const ControlTemplate (&controls)[N]) {
  // All the dialogs share the origin 0,0, the modal style and the 9 point font, which sets the
  // base units for turning dialog units into pixels.
  return DialogTemplate{id, caption, {0, 0, width, height}, kModal, u"Tahoma", 9, controls, N};
}

constexpr DialogTemplate kCheckInDialog = Template(kCheckInTemplate, u"Check In", 263, 210, kCheckIn);
constexpr DialogTemplate kBrowserDialog =
    Template(kBrowserTemplate, u"Open From Online Account", 286, 284, kBrowser);
constexpr DialogTemplate kSamplerDialog = Template(kSamplerTemplate, u"Sampler", 220, 200, kSampler);

constexpr unsigned char kIconBytes[] = {0x89, 'P', 'N', 'G'};

// The size given for a dialog is that of its DialogTemplate alone; the control rows are reached
// through its pointer and are not counted.
const ResourceEntry kEntries[] = {
    {ResourceType::kDialog, kCheckInTemplate, &kCheckInDialog, sizeof kCheckInDialog},
    {ResourceType::kDialog, kBrowserTemplate, &kBrowserDialog, sizeof kBrowserDialog},
    {ResourceType::kDialog, kSamplerTemplate, &kSamplerDialog, sizeof kSamplerDialog},
    {ResourceType::kIcon, kArrowIcon, kIconBytes, sizeof kIconBytes},
};

// The count is taken from the table itself, so a new entry needs no second edit here.
const ModuleResources kResources{platform::system::kModuleResourcesMagic,
                                 static_cast<std::uint32_t>(std::size(kEntries)), kEntries};

}  // namespace

// Returns the same address on each call. The record is static, so the handle stays valid and the
// caller does not own it.
const void* TestModule() { return &kResources; }

}  // namespace dialogs_test
