// The fault sweep: every scenario is run once without a fault, then again
// for N = 1, 2, ... with the Nth send, write or read of the transport, or
// the Nth host call of a category, failing, until a run no longer reaches
// an Nth call. Every run must keep the rules: nothing thrown reaches the
// host, a failure the user's action met is told, local copies are kept
// exactly when they hold edits the server never got (and then named), and
// the session list matches the host's documents.
//
// A scenario is one row of kScenarios; a fault family one row of
// kFaultFamilies.
#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dialogs/dialog_view.h"
#include "tests/sweep/sweep_host.h"

namespace sweep {
namespace {

using platform::host::HostCallFault;
using platform::http::TransportFault;
using platform::http::TransportStep;
using platform::system::DiskFault;
using platform::system::DiskStep;

constexpr std::int32_t kIdYes = platform::dialogs::kResultYes;
constexpr std::int32_t kIdNo = platform::dialogs::kResultNo;

// What a run achieved, as the user and the server see it.
struct Outcome {
  SiteEffects effects;
  bool documentOpened = false;
  bool operator==(const Outcome&) const = default;
};

// The document's column values on the server: as the library starts, after
// the properties scenario's edits, with the required one empty, and with
// that one filled in.
const ItemValues kInitialValues{"DC-1", "Draft", "1;#Alpha"};
const ItemValues kEditedValues{"DC-7", "Review", "2;#Beta"};
const ItemValues kCodeMissing{"", "Draft", "1;#Alpha"};
const ItemValues kCodeFilled{"DC-7", "Draft", "1;#Alpha"};

// One row per scenario: its name, the user's steps, what the run without a
// fault must achieve, the host's kind of interface, the column values the
// server starts with, and the error box that is part of the road (its
// text), which then tells of no failure.
struct Scenario {
  const char* name;
  std::vector<Step> steps;
  Outcome expected;
  bool classic = false;  // menus and a toolbar instead of the ribbon
  ItemValues values = kInitialValues;
  std::u16string_view boxOnTheRoad = {};
};

// Message 1112, the refused check-in's.
constexpr std::u16string_view kRequiredPropertiesMissing = u"some properties are missing";

// Server effects: checked out at the end, uploads, check-ins, discards,
// property updates, the column values.
const Outcome kOpened{{false, 0, 0, 0, 0, kInitialValues}, true};
const Outcome kCheckedOut{{true, 0, 0, 0, 0, kInitialValues}, true};
const Outcome kUploaded{{true, 1, 0, 0, 0, kInitialValues}, true};
const Outcome kCheckedIn{{false, 1, 1, 0, 0, kInitialValues}, true};
const Outcome kDiscarded{{false, 0, 0, 1, 0, kInitialValues}, true};
const Outcome kPropertiesEdited{{true, 0, 0, 0, 1, kEditedValues}, true};
const Outcome kCheckedInAfterFillingIn{{false, 1, 1, 0, 1, kCodeFilled}, true};

// The properties dialog's rows (by place: a label the host could not load
// must not lose the scripted user) and the editors' controls.
constexpr std::uint32_t kProperties = 1021;  // the dialog
constexpr std::uint32_t kEditor = 1023;      // the single-value editor

const std::vector<ScriptedAction> kEditThreeColumns = {
    {kProperties, "dblclick 1016 0"}, {kEditor, "set 1017 DC-7"},          {kEditor, "click 1"},
    {kProperties, "dblclick 1016 1"}, {kEditor, "select 1044 \"Review\""}, {kEditor, "click 1"},
    {kProperties, "dblclick 1016 2"}, {kEditor, "select 1044 \"Beta\""},   {kEditor, "click 1"},
    {kProperties, "click 1"},
};

std::vector<ScriptedAction> EditedThenCancelled() {
  std::vector<ScriptedAction> script = kEditThreeColumns;
  script.back() = {kProperties, "click 2"};
  return script;
}

const std::vector<ScriptedAction> kFillInTheRequiredColumn = {
    {kProperties, "dblclick 1016 0"},
    {kEditor, "set 1017 DC-7"},
    {kEditor, "click 1"},
    {kProperties, "click 1"},
};

// Save As and the browser: the address typed into the add-a-service
// dialog, the name typed into the browser's name box, the new file's
// required column filled in the properties dialog.
constexpr std::uint32_t kAddService = 1045;
constexpr std::uint32_t kBrowser = 1046;

std::vector<ScriptedAction> SaveAsScript(const char* nameLine, bool fillInTheCode) {
  std::vector<ScriptedAction> script = {
      {kAddService, "set 1036 http://sp.sweep.test/sites/team/Docs"},
      {kAddService, "click 1"},
      {kBrowser, nameLine},
      {kBrowser, "click 1"},
  };
  if (fillInTheCode) {
    script.insert(script.end(),
                  {{kProperties, "dblclick 1016 0"}, {kEditor, "set 1017 DC-9"}, {kEditor, "click 1"}});
  }
  script.push_back({kProperties, "click 1"});
  return script;
}

const std::vector<ScriptedAction> kOpenFromBrowser = {
    {kAddService, "set 1036 http://sp.sweep.test/sites/team/Docs"},
    {kAddService, "click 1"},
    {kBrowser, "dblclick 1037 \"Plan.pdf\""},
};

// 1115 (the file exists) and 1118 (saved: open it now?).
constexpr std::u16string_view kReplaceQuestion = u"already exists";
constexpr std::u16string_view kOpenSavedQuestion = u"has been saved successfully";
// 1017: the existing file is checked out by someone else.
constexpr std::u16string_view kCheckedOutByOther = u"checked out by another user";

const ItemValues kNewFileValues{"DC-9", "Draft", ""};
const ItemValues kReplacedFileValues{"RP-1", "Final", "3;#Gamma"};

// The scenarios' PDF opened, plus what Save As made of `name`.
Outcome OpenedAndSaved(const char* name, FileEffects file) {
  Outcome outcome = kOpened;
  outcome.effects.otherFiles[name] = file;
  return outcome;
}

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> kScenarios = {
      {"open", {{StepKind::kOpen}, {StepKind::kClose}}, kOpened},
      {"check_out", {{StepKind::kOpenCheckedOut}, {StepKind::kClose}}, kCheckedOut},
      {"save", {{StepKind::kOpenCheckedOut}, {StepKind::kEditAndSave}, {StepKind::kClose}}, kUploaded},
      {"check_in",
       {{StepKind::kOpenCheckedOut},
        {StepKind::kEditAndSave},
        {StepKind::kRunCommand, "Check In"},
        {StepKind::kClose}},
       kCheckedIn},
      {"check_in_saving_first",  // the command has the host save the changes
       {{StepKind::kOpenCheckedOut},
        {StepKind::kEdit},
        {StepKind::kRunCommand, "Check In"},
        {StepKind::kClose}},
       kCheckedIn},
      {"discard",
       {{StepKind::kOpenCheckedOut}, {StepKind::kRunCommand, "Discard Check Out"}, {StepKind::kClose}},
       kDiscarded},
      {"check_in_classic",
       {{StepKind::kOpenCheckedOut},
        {StepKind::kEditAndSave},
        {StepKind::kRunCommand, "SPServer>Checkin"},
        {StepKind::kClose}},
       kCheckedIn,
       true},
      {"properties",
       {{StepKind::kOpenCheckedOut},
        {StepKind::kRunCommand, "Prepare Document Properties", kEditThreeColumns},
        {StepKind::kClose}},
       kPropertiesEdited},
      {"properties_cancelled",  // Cancel puts every edited value back
       {{StepKind::kOpenCheckedOut},
        {StepKind::kRunCommand, "Prepare Document Properties", EditedThenCancelled()},
        {StepKind::kClose}},
       kCheckedOut},
      {"check_in_refused_for_required_property",  // CheckInFile 500, 1112, the dialog; its OK checks in
       {{StepKind::kOpenCheckedOut},
        {StepKind::kEditAndSave},
        {StepKind::kRunCommand, "Check In", kFillInTheRequiredColumn},
        {StepKind::kClose}},
       kCheckedInAfterFillingIn,
       false,
       kCodeMissing,
       kRequiredPropertiesMissing},
      {"save_as_new_file",  // upload, properties, minor check-in; 1118 answered No
       {{StepKind::kOpen},
        {StepKind::kFilePagePlace,
         "saveas",
         SaveAsScript("set 1072 New", true),
         {{kOpenSavedQuestion, kIdNo}}},
        {StepKind::kClose}},
       OpenedAndSaved("New.pdf", {false, 1, 1, 1, kNewFileValues})},
      {"save_as_new_file_and_open_it",  // 1118 answered Yes: the saved copy opens from the local file
       {{StepKind::kOpen},
        {StepKind::kFilePagePlace,
         "saveas",
         SaveAsScript("set 1072 New", true),
         {{kOpenSavedQuestion, kIdYes}}},
        {StepKind::kClose}},
       OpenedAndSaved("New.pdf", {false, 1, 1, 1, kNewFileValues})},
      {"save_as_replacing_a_file",  // 1115 Yes; the file keeps its values, no check-in
       {{StepKind::kOpen},
        {StepKind::kFilePagePlace,
         "saveas",
         SaveAsScript("set 1072 Report", false),
         {{kReplaceQuestion, kIdYes}, {kOpenSavedQuestion, kIdNo}}},
        {StepKind::kClose}},
       OpenedAndSaved(kReplaceableFile, {false, 1, 0, 1, kReplacedFileValues})},
      {"save_as_over_a_file_checked_out_by_another",  // 1115 Yes, then 1017 and no upload
       {{StepKind::kOpen},
        {StepKind::kFilePagePlace,
         "saveas",
         SaveAsScript("set 1072 Locked", false),
         {{kReplaceQuestion, kIdYes}}},
        {StepKind::kClose}},
       kOpened,
       false,
       kInitialValues,
       kCheckedOutByOther},
      {"open_from_the_browser",  // the library listed, its PDF picked and downloaded
       {{StepKind::kFilePagePlace, "open", kOpenFromBrowser}, {StepKind::kClose}},
       kOpened},
      {"kept_copy_reopened_and_saved",  // an earlier run's unsent edits, opened (1133) and saved
       {{StepKind::kLeaveKeptCopy},
        {StepKind::kOpenCheckedOut},
        {StepKind::kEditAndSave},
        {StepKind::kClose}},
       kUploaded},
  };
  return kScenarios;
}

struct FaultFamily {
  const char* name;
  Fault::Kind kind;
  TransportStep step = TransportStep::kSend;
  std::uint32_t category = 0;
  DiskStep diskStep = DiskStep::kWrite;
  int diskErrno = 0;
};

// The host categories the module calls (see sdk/host_api.h).
const std::vector<FaultFamily>& FaultFamilies() {
  static const std::vector<FaultFamily> kFamilies = {
      {"send", Fault::Kind::kTransport, TransportStep::kSend},
      {"write", Fault::Kind::kTransport, TransportStep::kWrite},
      {"read", Fault::Kind::kTransport, TransportStep::kRead},
      {"host_extensions", Fault::Kind::kHostCall, {}, 0},
      {"host_bitmaps", Fault::Kind::kHostCall, {}, 2},
      {"host_arrays", Fault::Kind::kHostCall, {}, 4},
      {"host_streams", Fault::Kind::kHostCall, {}, 14},
      {"host_byte_strings", Fault::Kind::kHostCall, {}, 17},
      {"host_wide_strings", Fault::Kind::kHostCall, {}, 18},
      {"host_app", Fault::Kind::kHostCall, {}, 20},
      {"host_language", Fault::Kind::kHostCall, {}, 21},
      {"host_progress", Fault::Kind::kHostCall, {}, 22},
      {"host_documents", Fault::Kind::kHostCall, {}, 26},
      {"host_cursor_and_boxes", Fault::Kind::kHostCall, {}, 30},
      {"host_xml", Fault::Kind::kHostCall, {}, 126},
      {"host_frames", Fault::Kind::kHostCall, {}, 146},
      {"host_ribbon_bar", Fault::Kind::kHostCall, {}, 151},
      {"host_ribbon_tab", Fault::Kind::kHostCall, {}, 152},
      {"host_ribbon_panel", Fault::Kind::kHostCall, {}, 153},
      {"host_ribbon_element", Fault::Kind::kHostCall, {}, 154},
      {"host_ribbon_button", Fault::Kind::kHostCall, {}, 155},
      {"host_toolbar", Fault::Kind::kHostCall, {}, 23},
      {"host_toolbar_buttons", Fault::Kind::kHostCall, {}, 24},
      {"host_menu_bar", Fault::Kind::kHostCall, {}, 27},
      {"host_menus", Fault::Kind::kHostCall, {}, 28},
      {"host_menu_items", Fault::Kind::kHostCall, {}, 29},
      // The local disk: full, or failing, at each kind of call.
      {"disk_write_full", Fault::Kind::kDisk, {}, 0, DiskStep::kWrite, ENOSPC},
      {"disk_write_io_error", Fault::Kind::kDisk, {}, 0, DiskStep::kWrite, EIO},
      {"disk_fsync_full", Fault::Kind::kDisk, {}, 0, DiskStep::kSync, ENOSPC},
      {"disk_fsync_io_error", Fault::Kind::kDisk, {}, 0, DiskStep::kSync, EIO},
      {"disk_close_full", Fault::Kind::kDisk, {}, 0, DiskStep::kClose, ENOSPC},
      {"disk_close_io_error", Fault::Kind::kDisk, {}, 0, DiskStep::kClose, EIO},
      {"disk_rename_full", Fault::Kind::kDisk, {}, 0, DiskStep::kRename, ENOSPC},
      {"disk_rename_io_error", Fault::Kind::kDisk, {}, 0, DiskStep::kRename, EIO},
  };
  return kFamilies;
}

Fault FaultFor(const FaultFamily& family, std::uint64_t nth) {
  Fault fault;
  fault.kind = family.kind;
  if (family.kind == Fault::Kind::kTransport) {
    // A write or read fails as a broken connection; a send as a refused one.
    fault.transport =
        TransportFault{family.step, nth,
                       family.step == TransportStep::kSend ? platform::http::kErrorCannotConnect
                                                           : platform::http::kErrorConnectionAborted};
  } else if (family.kind == Fault::Kind::kDisk) {
    fault.disk = DiskFault{family.diskStep, nth, family.diskErrno};
  } else {
    fault.host = HostCallFault{family.category, nth};
  }
  return fault;
}

Outcome OutcomeOf(const RunRecord& record) { return {record.effects, record.documentOpened}; }

bool IsOnTheRoad(const Scenario& scenario, const ShownBox& box) {
  return !scenario.boxOnTheRoad.empty() && box.text.find(scenario.boxOnTheRoad) != std::u16string::npos;
}

bool ShowedFailure(const Scenario& scenario, const RunRecord& record) {
  for (const ShownBox& box : record.boxes) {
    if (box.IsFailure() && !IsOnTheRoad(scenario, box)) return true;
  }
  return !record.hostNotices.empty();
}

// Host calls whose failing form says nothing the module could report: the
// call that would have shown the report, a failure the host reports
// itself, and an answer that is also an ordinary one.
struct UnreportableCall {
  const char* call;
  const char* why;
};
constexpr UnreportableCall kUnreportableCalls[] = {
    {"host call 30:3", "HostCursor.MessageBox: the report itself could not be shown"},
    {"host call 26:68", "HostDoc.OpenFile: the host reports why it could not open the file"},
    {"host call 20:24",
     "HostApp.GetActiveDocument: null means no document is active; a command then has none"},
    {"host call 26:9", "HostDoc.IsModified: 0 means the document has no changes to save"},
    // Reads of an answer whose failure is also an answer: the module reads a
    // column's value or definition as absent.
    {"host call 18:3", "HostWideString.GetLength: 0 is also the length of an empty text"},
    {"host call 126:12", "HostXml.HasAttribute: 0 is also an absent attribute"},
    {"host call 126:23", "HostXml.FindChild: null is also an absent element"},
    {"host call 126:25", "HostXml.CountChildren: 0 is also an element without children"},
};

bool FaultSilencesItsOwnReport(const std::string& faultedAt) {
  for (const UnreportableCall& call : kUnreportableCalls) {
    if (faultedAt == call.call) return true;
  }
  return false;
}

// The rules of Save As: nothing is asked about a file whose upload never
// arrived, and "saved successfully" (1118) is said only of files whose
// upload, properties and first check-in all reached the server.
std::vector<std::string> SaveAsProblems(const RunRecord& record) {
  std::vector<std::string> problems;
  for (const std::string& request : record.missingFileRequests)
    problems.push_back("a request about a file the upload never made: " + request);
  bool toldSaved = false;
  for (const ShownBox& box : record.boxes)
    toldSaved = toldSaved || box.text.find(kOpenSavedQuestion) != std::u16string::npos;
  if (!toldSaved) return problems;
  if (record.effects.otherFiles.empty())
    problems.push_back("told saved, and the server holds no new or replaced file");
  for (const auto& [name, file] : record.effects.otherFiles) {
    if (file.uploads == 0 || file.itemUpdates == 0 || file.checkedOut)
      problems.push_back("told saved, and the server holds " + name + " half made");
  }
  return problems;
}

// What every run must keep, fault or none: the server never gets a file
// that is not a whole PDF, and what stays on the local disk is whole too.
std::vector<std::string> WholeFileProblems(const RunRecord& record) {
  std::vector<std::string> problems;
  for (const std::string& upload : record.brokenUploads)
    problems.push_back("an upload that is not a whole PDF: " + upload);
  for (const std::string& copy : record.brokenCopies)
    problems.push_back("a local copy left that is not a whole PDF: " + copy);
  return problems;
}

// A disk failure the user was told of names the disk or its folder.
bool NamesTheDisk(const RunRecord& record) {
  auto names = [](std::string_view text) {
    return text.find("disk") != std::string_view::npos ||
           text.find("tarnwick-sweep-") != std::string_view::npos;
  };
  for (const ShownBox& box : record.boxes) {
    if (names(std::string(box.text.begin(), box.text.end()))) return true;
  }
  for (const std::string& notice : record.hostNotices) {
    if (names(notice)) return true;
  }
  return false;
}

std::string Describe(const RunRecord& record) {
  std::ostringstream out;
  out << "  fault hit " << (record.faultedAt.empty() ? "nothing" : record.faultedAt) << "\n";
  for (const ShownBox& box : record.boxes) {
    std::string text(box.text.begin(), box.text.end());
    for (char& c : text) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    out << "  box (style 0x" << std::hex << box.style << std::dec << "): " << text << "\n";
  }
  for (const std::string& notice : record.hostNotices) out << "  host: " << notice << "\n";
  const ItemValues& values = record.effects.values;
  out << "  server: checked out " << record.effects.checkedOut << ", uploads " << record.effects.uploads
      << ", check-ins " << record.effects.checkIns << ", discards " << record.effects.discards
      << ", property updates " << record.effects.itemUpdates << " (code \"" << values.code << "\", status \""
      << values.status << "\", project \"" << values.project << "\"); opened " << record.documentOpened
      << "\n";
  for (const auto& [name, file] : record.effects.otherFiles) {
    out << "  server file " << name << ": checked out " << file.checkedOut << ", uploads " << file.uploads
        << ", check-ins " << file.checkIns << ", property updates " << file.itemUpdates << " (code \""
        << file.values.code << "\", status \"" << file.values.status << "\", project \""
        << file.values.project << "\")\n";
  }
  return out.str();
}

using SweepParam = std::tuple<std::size_t, std::size_t>;  // scenario, fault family

class FaultSweep : public ::testing::TestWithParam<SweepParam> {
 protected:
  static SweepHost& Host() {
    static SweepHost host;
    return host;
  }
};

// Runs bounded by this; a sweep that needs more has a loop in it.
constexpr std::uint64_t kMaxRuns = 100000;

TEST_P(FaultSweep, EveryFaultKeepsTheRules) {
  const Scenario& scenario = Scenarios()[std::get<0>(GetParam())];
  const FaultFamily& family = FaultFamilies()[std::get<1>(GetParam())];
  SweepHost& host = Host();

  const RunRecord baseline = host.Run(scenario.steps, Fault{}, scenario.classic, scenario.values);
  ASSERT_TRUE(baseline.problems.empty() && baseline.valueProblems.empty() &&
              SaveAsProblems(baseline).empty() && WholeFileProblems(baseline).empty())
      << scenario.name << " without a fault:\n  " << ::testing::PrintToString(baseline.problems)
      << ::testing::PrintToString(baseline.valueProblems)
      << ::testing::PrintToString(SaveAsProblems(baseline)) << "\n"
      << Describe(baseline);
  ASSERT_EQ(OutcomeOf(baseline), scenario.expected) << scenario.name << " without a fault:\n"
                                                    << Describe(baseline);
  for (const ShownBox& box : baseline.boxes)
    ASSERT_FALSE(box.IsFailure() && !IsOnTheRoad(scenario, box)) << scenario.name << "\n"
                                                                 << Describe(baseline);

  int failedRuns = 0;
  std::uint64_t nth = 1;
  for (; nth <= kMaxRuns; ++nth) {
    const RunRecord run = host.Run(scenario.steps, FaultFor(family, nth), scenario.classic, scenario.values);
    if (!run.faultFired) break;
    std::vector<std::string> problems = run.problems;
    for (std::string& problem : SaveAsProblems(run)) problems.push_back(std::move(problem));
    for (std::string& problem : WholeFileProblems(run)) problems.push_back(std::move(problem));
    // A value misread by the host is the module's belief, not its fault.
    if (!FaultSilencesItsOwnReport(run.faultedAt))
      problems.insert(problems.end(), run.valueProblems.begin(), run.valueProblems.end());
    if (!(OutcomeOf(run) == OutcomeOf(baseline)) && !ShowedFailure(scenario, run) &&
        !FaultSilencesItsOwnReport(run.faultedAt)) {
      problems.push_back("the run ended differently from the one without a fault, and no failure was shown");
    }
    if (family.kind == Fault::Kind::kDisk && !(OutcomeOf(run) == OutcomeOf(baseline)) && !NamesTheDisk(run))
      problems.push_back("a disk failure changed the run, and no message named the disk or its folder");
    if (problems.empty()) continue;
    ADD_FAILURE() << "scenario " << scenario.name << ", fault: " << family.name << " #" << nth << "\n  "
                  << ::testing::PrintToString(problems) << "\n"
                  << Describe(run);
    if (++failedRuns >= 10) break;  // enough to go on
  }
  EXPECT_LE(nth, kMaxRuns);
  RecordProperty("runs", static_cast<int>(nth));
}

std::string ParamName(const ::testing::TestParamInfo<SweepParam>& info) {
  return std::string(Scenarios()[std::get<0>(info.param)].name) + "_" +
         FaultFamilies()[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FaultSweep,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Scenarios().size()),
                                            ::testing::Range<std::size_t>(0, FaultFamilies().size())),
                         ParamName);

}  // namespace
}  // namespace sweep
