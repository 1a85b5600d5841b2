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

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/sweep/sweep_host.h"

namespace sweep {
namespace {

using platform::host::HostCallFault;
using platform::http::TransportFault;
using platform::http::TransportStep;

// What a run achieved, as the user and the server see it.
struct Outcome {
  SiteEffects effects;
  bool documentOpened = false;
  bool operator==(const Outcome&) const = default;
};

// One row per scenario: its name, the user's steps, what the run without a
// fault must achieve, and the host's kind of interface.
struct Scenario {
  const char* name;
  std::vector<Step> steps;
  Outcome expected;
  bool classic = false;  // menus and a toolbar instead of the ribbon
};

// Server effects: checked out at the end, uploads, check-ins, discards.
constexpr Outcome kOpened{{false, 0, 0, 0}, true};
constexpr Outcome kCheckedOut{{true, 0, 0, 0}, true};
constexpr Outcome kUploaded{{true, 1, 0, 0}, true};
constexpr Outcome kCheckedIn{{false, 1, 1, 0}, true};
constexpr Outcome kDiscarded{{false, 0, 0, 1}, true};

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
  };
  return kScenarios;
}

struct FaultFamily {
  const char* name;
  Fault::Kind kind;
  TransportStep step = TransportStep::kSend;
  std::uint32_t category = 0;
};

// The host categories the module calls (see plugin/shell/host_api.h).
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
  } else {
    fault.host = HostCallFault{family.category, nth};
  }
  return fault;
}

Outcome OutcomeOf(const RunRecord& record) { return {record.effects, record.documentOpened}; }

bool ShowedFailure(const RunRecord& record) {
  for (const ShownBox& box : record.boxes) {
    if (box.IsFailure()) return true;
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
};

bool FaultSilencesItsOwnReport(const std::string& faultedAt) {
  for (const UnreportableCall& call : kUnreportableCalls) {
    if (faultedAt == call.call) return true;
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
  out << "  server: checked out " << record.effects.checkedOut << ", uploads " << record.effects.uploads
      << ", check-ins " << record.effects.checkIns << ", discards " << record.effects.discards << "; opened "
      << record.documentOpened << "\n";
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

  const RunRecord baseline = host.Run(scenario.steps, Fault{}, scenario.classic);
  ASSERT_TRUE(baseline.problems.empty())
      << scenario.name << " without a fault:\n  " << ::testing::PrintToString(baseline.problems) << "\n"
      << Describe(baseline);
  ASSERT_EQ(OutcomeOf(baseline), scenario.expected) << scenario.name << " without a fault:\n"
                                                    << Describe(baseline);
  for (const ShownBox& box : baseline.boxes)
    ASSERT_FALSE(box.IsFailure()) << scenario.name << "\n" << Describe(baseline);

  int failedRuns = 0;
  std::uint64_t nth = 1;
  for (; nth <= kMaxRuns; ++nth) {
    const RunRecord run = host.Run(scenario.steps, FaultFor(family, nth), scenario.classic);
    if (!run.faultFired) break;
    std::vector<std::string> problems = run.problems;
    if (!(OutcomeOf(run) == OutcomeOf(baseline)) && !ShowedFailure(run) &&
        !FaultSilencesItsOwnReport(run.faultedAt)) {
      problems.push_back("the run ended differently from the one without a fault, and no failure was shown");
    }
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
