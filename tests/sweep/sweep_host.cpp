/*
 * Drives the module in-process through a scenario of steps against a scripted server, with at most
 * one injected fault, and returns a record of what was shown, sent and left behind. Run resets the
 * host and server, arms the fault, starts the module, takes the steps and unloads it, then gathers
 * the evidence. After a step, the module's sessions are compared with the host's documents and the
 * server's own account. Message boxes and dialogs are answered from the step's script or by fixed
 * defaults, so no person is needed. Host state, environment variables, transport and dialog
 * backend are process-wide, so runs must follow one another, not overlap.
 */
#include "tests/sweep/sweep_host.h"

#include <stdlib.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "platform/credentials/target_information.h"
#include "platform/dialogs/dialog_action.h"
#include "platform/dialogs/dialog_backend.h"
#include "platform/dialogs/window.h"
#include "platform/host/host_state.h"
#include "platform/host/text_convert.h"
#include "platform/host/ui_actions.h"
#include "platform/host/xml/xml_service.h"
#include "plugin/docs/cspdocinfo.h"
#include "plugin/docs/doc_info_list.h"
#include "plugin/docs/metadata/metadata.h"
#include "plugin/net/auth_caches.h"
#include "plugin/net/local_copies.h"
#include "plugin/res/resource_ids.h"
#include "plugin/shell/host_entry.h"
#include "plugin/shell/plugin_entry.h"
#include "plugin/util/utf8_units.h"
#include "tests/host/host_test_support.h"

namespace sweep {
namespace {

namespace dialogs = platform::dialogs;
using platform::host::CurrentHostState;
using platform::host::HostState;

// The copy kLeaveKeptCopy leaves; a run may leave it where it was.
constexpr char kPlantedKeptCopy[] = "Plan.pdf";

// Both the file name and its folder are compared, so a Plan.pdf outside a folder named "kept" is
// still reported as left behind.
bool IsPlantedKeptCopy(const std::filesystem::path& path) {
  return path.filename() == kPlantedKeptCopy && path.parent_path().filename() == "kept";
}

// These two fragments must match the module's message word for word: CheckLocalCopies finds the
// box by the first and cuts the path out after the second.
constexpr std::u16string_view kKeptCopyText = u"could not be saved to the SharePoint server";
constexpr std::u16string_view kKeptHereText = u"kept here:\r\n";

bool Contains(std::u16string_view text, std::u16string_view part) { return text.find(part) != text.npos; }

// The answer a user of the sweep gives: keep going wherever the road
// forks, decline what would end the road early.
std::int32_t AnswerBox(std::u16string_view text, std::uint32_t style, const std::vector<BoxAnswer>& answers) {
  // Masking strips the icon bits, so the comparisons below see just the set of buttons.
  const std::uint32_t buttons = style & dialogs::kMessageBoxButtonMask;
  for (const BoxAnswer& answer : answers) {
    // The first matching answer wins, so a narrower text must be listed before a broader one. An
    // empty part matches every box that offers a choice. Boxes with a lone OK button skip the
    // scenario's answers, since nothing else can be pressed there.
    if (buttons != dialogs::kMessageBoxOk && Contains(text, answer.part)) return answer.answer;
  }
  if (buttons == dialogs::kMessageBoxOk) return dialogs::kResultOk;
  if (buttons == dialogs::kMessageBoxOkCancel) return dialogs::kResultOk;  // the discard warning
  // Yes: open a copy checked out by someone else (1008). No: the check-in
  // offered on close (1020), the discard offered when leaving the server
  // copy (1019).
  if (Contains(text, u"download and open")) return dialogs::kResultYes;
  return buttons == dialogs::kMessageBoxYesNoCancel ? dialogs::kResultCancel : dialogs::kResultNo;
}

std::string Utf8(std::u16string_view text) { return tarnwick::Utf8FromUtf16(std::u16string(text)); }

// The index counts from zero and is printed from one, so index 0 reads "request #1". The prefix
// test on the header is case-sensitive. A header ending in /CheckOutFile" adds " CheckOutFile"
// once the closing quote is dropped. Without a slash, rfind gives npos, npos + 1 wraps to 0, and
// the whole header line is used.
std::string DescribeSend(const platform::http::RecordedSend& send, std::size_t index) {
  std::string action;
  for (const std::string& line : send.headers) {
    if (line.rfind("SOAPAction:", 0) == 0) action = " " + line.substr(line.rfind('/') + 1);
  }
  if (!action.empty() && action.back() == '"') action.pop_back();
  return "request #" + std::to_string(index + 1) + " " + send.verb + " " + send.path + action;
}

const char* StepName(StepKind kind) {
  switch (kind) {
    case StepKind::kOpen:
      return "open";
    case StepKind::kOpenCheckedOut:
      return "open and check out";
    case StepKind::kEdit:
      return "edit";
    case StepKind::kEditAndSave:
      return "edit and save";
    case StepKind::kRunCommand:
      return "run";
    case StepKind::kFilePagePlace:
      return "file page place";
    case StepKind::kLeaveKeptCopy:
      return "leave a kept copy";
    case StepKind::kClose:
      return "close";
  }
  return "?";
}

}  // namespace

// An error icon counts as a failure whatever the buttons are. A warning counts just when OK is the
// sole button, because a warning that offers a choice is a question, not a report.
bool ShownBox::IsFailure() const {
  const std::uint32_t icon = style & dialogs::kMessageBoxIconMask;
  const bool onlyOk = (style & dialogs::kMessageBoxButtonMask) == dialogs::kMessageBoxOk;
  return icon == dialogs::kMessageBoxIconError || (icon == dialogs::kMessageBoxIconWarning && onlyOk);
}

// Answers the module's dialogs the way the scenario's user would; a dialog
// asked a second time for an action is cancelled, so no run can loop.
class SweepHost::AnsweringBackend final : public dialogs::DialogBackend {
 public:
  explicit AnsweringBackend(const std::vector<BoxAnswer>& answers) : answers_(answers) {}
  bool checkOutAtOpen = false;

  // The property dialogs' actions for the next step.
  void Script(const std::vector<ScriptedAction>& actions) { script_.assign(actions.begin(), actions.end()); }

  // Three sources are tried in order. The property dialog lives on the script alone and first
  // drops actions meant for other templates. Another dialog uses the script if the front entry is
  // for its template. Otherwise it gets one default click per instance, and a template with no
  // default gets no action.
  std::optional<dialogs::DialogAction> NextDialogAction(const dialogs::DialogView& view) override {
    if (view.templateId == tarnwick::res::kDlgDocProperties) {
      // An editor that never opened leaves its actions unused.
      while (!script_.empty() && script_.front().templateId != view.templateId) script_.pop_front();
      return NextScripted();
    }
    if (!script_.empty() && script_.front().templateId == view.templateId) return NextScripted();
    // insert reports false when this instance was answered before. Scripted answers return above
    // this line and so may repeat for one dialog. The set is kept for the backend's lifetime,
    // across runs, so the check relies on instance numbers not repeating.
    if (!answered_.insert(view.instance).second) return std::nullopt;
    dialogs::DialogAction click;
    click.kind = dialogs::ActionKind::kClick;
    switch (view.templateId) {
      case tarnwick::res::kDlgCheckOutPrompt:
        click.controlId =
            checkOutAtOpen ? tarnwick::res::check_out_prompt::kCheckOutAndOpenButton : tarnwick::res::kIdOk;
        return click;
      case tarnwick::res::kDlgCheckIn:
      case tarnwick::res::kDlgCheckOutPromptWhenSave:
      case tarnwick::res::kDlgKeptCopy:   // open the kept copy
      case tarnwick::res::kDlgOverwrite:  // Overwrite the server copy
        click.controlId = tarnwick::res::kIdOk;
        return click;
      default:
        return std::nullopt;
    }
  }
  void RefuseDialogAction(const dialogs::DialogView&, std::string_view) override {}
  void DialogEnded(const dialogs::DialogView&, std::int32_t) override {}
  // Boxes arriving here are answered by the same rules as those of the host's messageBox callback,
  // but they are not added to the run's record.
  std::int32_t ShowMessageBox(const dialogs::MessageBoxView& box) override {
    return AnswerBox(box.text, box.style, answers_);
  }
  dialogs::CredentialPromptAnswer ShowCredentialPrompt(const dialogs::CredentialPromptView&) override {
    return {};
  }

 private:
  std::optional<dialogs::DialogAction> NextScripted() {
    if (script_.empty()) return std::nullopt;
    // Copied, because pop_front destroys the entry while its line is still needed for parsing and
    // for the error text.
    const ScriptedAction next = script_.front();
    script_.pop_front();
    std::string error;
    std::optional<dialogs::DialogAction> action = dialogs::ParseDialogAction(next.line, error);
    // A line that does not parse is a mistake in the scenario, so it throws instead of passing for
    // a dialog without an action.
    if (!action) throw std::logic_error("the sweep's script has a bad line: " + std::string(next.line));
    return action;
  }

  // Refers to the host's own answers_ member. TakeStep assigns to that member, so the backend sees
  // the new step's answers without being told.
  const std::vector<BoxAnswer>& answers_;
  std::set<std::uint64_t> answered_;
  std::deque<ScriptedAction> script_;
};

// The suffix is joined to the text, not added as a path element: a root ending in sweep-abc gives
// its sibling sweep-abc-cache. LocalCopies walks the root and so does not enter this directory.
std::filesystem::path SweepHost::CacheRoot() const { return tempRoot_.string() + "-cache"; }

SweepHost::SweepHost() {
  // mkdtemp overwrites the six X characters in place, so it needs this writable string, which
  // afterwards holds the real directory name.
  std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-sweep-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  // Symbolic links are resolved because later checks compare document paths with this root as
  // plain text, and another spelling of the same directory would not match.
  tempRoot_ = std::filesystem::canonical(pattern);
  // The module's local copies go below it.
  ::setenv("TMPDIR", tempRoot_.c_str(), 1);
  // The cache of closed documents and the work waiting for a server go
  // beside it (its copies are no local copies left behind), emptied before
  // every run: one run's copies never open in the next.
  ::setenv("XDG_CACHE_HOME", (CacheRoot() / "cache").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (CacheRoot() / "state").c_str(), 1);
  // The sample is kept in memory for the server to hand out in each run. Its file is deleted at
  // once, or LocalCopies would find it and report it as a leftover.
  const std::filesystem::path source = tempRoot_ / "source.pdf";
  host_test::WriteSamplePdf(source, "Plan");
  std::ifstream in(source, std::ios::binary);
  pdf_.assign(std::istreambuf_iterator<char>(in), {});
  in.close();
  std::filesystem::remove(source);

  // The raw pointer is taken before ownership moves to the dialog layer. It stays usable as long
  // as this backend remains installed.
  auto backend = std::make_unique<AnsweringBackend>(answers_);
  backend_ = backend.get();
  dialogs::InstallDialogBackend(std::move(backend));
  platform::host::RegisterAllHostFunctions(tables_);
  platform::host::UseHostFunctionTables(&tables_);
  platform::host::PublishPluginManagerTable(CurrentHostState());
}

// The process transport and the dialog backend stay: the process ends.
SweepHost::~SweepHost() {
  // The error_code overloads keep a failed removal from throwing out of the destructor, which
  // would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(tempRoot_, ignored);
  std::filesystem::remove_all(CacheRoot(), ignored);
}

RunRecord SweepHost::Run(const std::vector<Step>& steps, const Fault& fault, bool classic,
                         const ItemValues& values) {
  RunRecord record;
  ResetHost(record, classic, values);
  // The fault is armed after ResetHost, so that clearing the caches cannot use it up, and before
  // StartModule, so that it can also strike during start-up.
  if (fault.kind == Fault::Kind::kTransport) transport_->InjectFault(fault.transport);
  if (fault.kind == Fault::Kind::kHostCall) tables_.InjectFault(fault.host);
  if (fault.kind == Fault::Kind::kDisk) platform::system::ArmDiskFault(fault.disk);
  // This count and the one of XML trees are read as baselines, so what earlier runs left in them
  // is not charged to this one.
  const std::uint64_t failedEntries = tarnwick::FailedHostEntryCount();
  treesAtStart_ = platform::host::xml::LiveTreeCount();

  StartModule(record);
  // A module that did not start takes no steps but is still stopped, so the leak checks cover a
  // failed start too.
  if (plugin_->started()) {
    for (const Step& step : steps) {
      TakeStep(step, record);
      CheckSessions(StepName(step.kind), record);
    }
  }
  StopModule(record);
  tables_.ClearFault();
  // The disk fault is read out and then disarmed before CheckLocalCopies, which reads and deletes
  // files itself.
  if (fault.kind == Fault::Kind::kDisk) {
    record.faultFired = platform::system::DiskFaultFired();
    record.faultedAt = "disk " + platform::system::DiskFaultDescription();
    platform::system::ArmDiskFault({});
  }

  // The server's account is read after StopModule, so requests sent while unloading are included.
  record.effects = site_->Effects();
  record.missingFileRequests = site_->requestsForMissingFiles();
  record.brokenUploads = site_->brokenUploads();
  if (fault.kind == Fault::Kind::kTransport && transport_->FaultFired()) {
    record.faultFired = true;
    // The optional holds an index into the transport's sends. It is tested first because a fault
    // can have fired without being tied to a request.
    const auto send = transport_->FaultedSend();
    record.faultedAt = send ? DescribeSend(transport_->Sends()[*send], *send) : "no request";
  }
  if (fault.kind == Fault::Kind::kHostCall && tables_.faultFired()) {
    record.faultFired = true;
    record.faultedAt = "host call " + std::to_string(tables_.faultedCategory()) + ":" +
                       std::to_string(tables_.faultedEntry());
  }
  if (tarnwick::FailedHostEntryCount() != failedEntries) {
    record.problems.push_back("an exception reached the guard of a function the host called");
  }
  // Must come after the effects are stored: it weighs the recorded boxes, the saved edits and the
  // upload count against the files on disk.
  CheckLocalCopies(record);
  HostState& state = CurrentHostState();
  // Both callbacks capture a reference to this function's record, so they are removed before it
  // returns.
  state.messageBox = nullptr;
  state.notice = nullptr;
  return record;
}

// The record is taken by reference and captured by the callbacks set here, so it has to outlive
// them. Run removes them at its end.
void SweepHost::ResetHost(RunRecord& record, bool classic, const ItemValues& values) {
  HostState& state = CurrentHostState();
  platform::host::ResetHostModels(state);
  state.docEventRecords.clear();
  state.messageFilterRecords.clear();
  state.appEventRecords.clear();
  state.commandLineHandlers.clear();
  state.openUrlHandlers.clear();
  state.events.clear();
  state.usesRibbon = !classic;
  state.messageBox = [this, &record](const platform::host::MessageBoxRequest& request) {
    record.boxes.push_back({request.text, request.style});
    return AnswerBox(request.text, request.style, answers_);
  };
  state.notice = [&record](const std::string& text) { record.hostNotices.push_back(text); };
  // Stored credentials and the sign-in memory belong to the process, not to a run. Left in place,
  // they could let one run skip a sign-in that another had to make.
  platform::credentials::TargetInformationStore::Process().Clear();
  std::error_code ignored;
  std::filesystem::remove_all(CacheRoot(), ignored);
  tarnwick::ProcessSignInMemory() = tarnwick::SignInMemory{};

  // A fresh server and a fresh transport: the last run's requests are gone.
  auto transport = std::make_unique<platform::http::ScriptedTransport>();
  // The old transport is destroyed before site_ is replaced below, so it does not outlive the site
  // that served it. The new site must be attached before the module starts, since start-up may
  // already send requests.
  transport_ = transport.get();
  // The last run's transport goes here.
  platform::http::ReplaceProcessTransport(std::move(transport));
  site_ = std::make_unique<SweepSite>(pdf_, values);
  site_->Serve(*transport_);
}

void SweepHost::StartModule(RunRecord& record) {
  plugin_ = std::make_unique<platform::host::PluginHost>(CurrentHostState(), tables_);
  // The module's records are its own types with the same layout.
  plugin_->UseEntry(reinterpret_cast<platform::host::PlugInMainFn>(&PlugInMain));
  std::string error;
  try {
    // The host tells the user of a module that would not start.
    if (!plugin_->Start(error)) record.hostNotices.push_back("the module did not start: " + error);
  } catch (...) {
    // A refused start is noted as something the user is told, because a fault may rightly cause
    // it. An exception crossing into the host is recorded as a problem whatever the fault was.
    record.problems.push_back("an exception escaped into the host at start-up");
  }
}

void SweepHost::TakeStep(const Step& step, RunRecord& record) {
  HostState& state = CurrentHostState();
  // Script and answers are replaced at every step, so actions an earlier step left unused cannot
  // reach this one's dialogs.
  backend_->Script(step.dialogScript);
  answers_ = step.answers;
  try {
    switch (step.kind) {
      case StepKind::kOpen:
      case StepKind::kOpenCheckedOut: {
        backend_->checkOutAtOpen = step.kind == StepKind::kOpenCheckedOut;
        auto handler = state.openUrlHandlers.find("Tarnwick.vpi");
        if (handler == state.openUrlHandlers.end()) {
          record.hostNotices.push_back("no module opens this address");
          // Leaving here skips the pumping of messages below. Whatever is still posted is handled
          // by a later step or by StopModule.
          return;
        }
        // Held in a variable so that the pointer given to the handler stays valid for the whole
        // call.
        const std::u16string address = platform::host::Utf16(kFileAddress);
        handler->second(address.c_str());
        break;
      }
      case StepKind::kEdit:
      case StepKind::kEditAndSave: {
        platform::host::Document* document = state.documents->active();
        // An open that failed may leave no document. The edit is then skipped quietly, and
        // editsWritten stays false, so no upload or kept copy is expected for it.
        if (document == nullptr) return;
        state.documents->EditTitle(*document, u"Edited in the sweep");
        if (step.kind != StepKind::kEditAndSave) break;
        // The host tells why a save failed, as varnex does on its console.
        if (const platform::host::DocumentResult saved = state.documents->Save(*document); saved.ok) {
          // The edit has now been saved by the host. From here CheckLocalCopies demands either an
          // upload or a kept copy named to the user.
          record.editsWritten = true;
        } else {
          record.hostNotices.push_back(saved.message);
        }
        break;
      }
      case StepKind::kRunCommand: {
        platform::host::Runnable runnable =
            platform::host::FindRunnable(*state.ui, step.command, state.usesRibbon);
        // Starts as kNoAction, so an item that is found but does not run falls into the "is
        // disabled" notice. An item that is not found is told apart by the runnable itself.
        platform::host::RunResult result = platform::host::RunResult::kNoAction;
        if (runnable.element != nullptr) result = platform::host::RunRibbonElement(*runnable.element);
        if (runnable.item != nullptr) result = platform::host::RunMenuItem(*runnable.item, {});
        if (!runnable) {
          record.hostNotices.push_back(std::string("no item \"") + step.command + "\"");
        } else if (result != platform::host::RunResult::kRan) {
          record.hostNotices.push_back(std::string("\"") + step.command + "\" is disabled");
        }
        break;
      }
      case StepKind::kFilePagePlace: {
        backend_->checkOutAtOpen = false;
        const std::string_view which = step.command;
        // Just the exact word "saveas" selects the Save As page; any other command text means the
        // Open page.
        platform::host::FilePage* page = state.ui->FindFilePage(
            which == "saveas" ? platform::host::kSaveAsFilePage : platform::host::kOpenFilePage);
        const platform::host::FilePagePlace* chosen = nullptr;
        if (page != nullptr) {
          for (const platform::host::FilePagePlace& place : page->places) {
            if (place.name == u"SharePoint") chosen = &place;
          }
        }
        if (chosen == nullptr || chosen->handler == nullptr) {
          record.hostNotices.push_back("no SharePoint place on the " + std::string(which) + " page");
          return;
        }
        const platform::host::FilePagePlace place = *chosen;  // the handler may change the page
        place.handler(place.clientData);
        break;
      }
      case StepKind::kLeaveKeptCopy:
        LeaveKeptCopy();
        break;
      case StepKind::kClose:
        // The list is read afresh on each turn, because closing a document changes it. The loop
        // ends when the list is empty and so depends on Close removing a document.
        while (!state.documents->documents().empty())
          state.documents->Close(*state.documents->documents().back());
        break;
    }
    // Work the module posted for later is finished here, so CheckSessions sees the settled state
    // and an exception from that work is charged to this step.
    dialogs::PumpPostedMessages();
    for (const auto& document : state.documents->documents()) {
      // Set once and not cleared, so a document that a later step closes still counts as opened.
      if (document->path.string().starts_with(tempRoot_.string())) record.documentOpened = true;
    }
  } catch (...) {
    record.problems.push_back(std::string("an exception escaped into the host during \"") +
                              StepName(step.kind) + "\"");
  }
}

// The order matters: posted work runs while the module is loaded, then it is unloaded and its
// sessions are dropped, and then what remains is counted. Counting earlier would report objects
// that live sessions still hold. An exception skips the remaining checks, but plugin_ is released
// either way.
void SweepHost::StopModule(RunRecord& record) {
  HostState& state = CurrentHostState();
  try {
    dialogs::PumpPostedMessages();
    state.ui->CloseFilePage();
    plugin_->Unload();
    // The process ends: the module's sessions go with it.
    tarnwick::DocInfoList::Process().RemoveAll();
    // Then the module holds no host object any more.
    const std::size_t held =
        state.bitmaps.size() + state.arrays.size() + state.streams.size() + state.progressBars.size();
    if (held != 0) record.problems.push_back(std::to_string(held) + " host objects never released");
    // Just growth over the count taken before start-up is a leak; trees that were alive before the
    // run are not the module's doing in it.
    if (platform::host::xml::LiveTreeCount() > treesAtStart_) {
      record.problems.push_back("XML trees never released");
    }
    platform::host::ResetHostModels(state);
  } catch (...) {
    record.problems.push_back("an exception escaped into the host at unload");
  }
  plugin_.reset();
}

// The comparison goes both ways: a session must be bound to a host document with the same path,
// and a host document under the temporary root must have a session.
void SweepHost::CheckSessions(const char* when, RunRecord& record) {
  HostState& state = CurrentHostState();
  auto problem = [&](const std::string& what) {
    record.problems.push_back(std::string("after \"") + when + "\": " + what);
  };
  // These collect what the sessions claim. A failed insert reveals a duplicate, and the document
  // set serves again for the reverse check at the end.
  std::set<const void*> documents;
  std::set<std::u16string> paths;
  const SiteEffects server = site_->Effects();
  for (const auto& session : tarnwick::DocInfoList::Process().sessions()) {
    // The module may miss a success (its answer was lost), never invent one.
    if (session->IsCheckedOut() && site_->checkOutsGranted() == 0) {
      problem("the module holds a check-out the server never gave");
    }
    // An upload or an update of the item's properties is enough to justify pending changes, so
    // both counts must be zero before this is a problem.
    if (session->HasChangesPending() && server.uploads == 0 && server.itemUpdates == 0)
      problem("the module counts an upload the server never got");
    if (session->GetMetadata() != nullptr) CheckSessionValues(when, *session->GetMetadata(), server, record);
    const std::u16string path = session->GetLocalPath();
    if (session->GetHostDocument() == nullptr) {
      problem("a session without its document (" + Utf8(path) + ")");
      // Without a document there is nothing to compare, so the remaining checks would just repeat
      // the same problem in other words.
      continue;
    }
    const platform::host::Document* document = state.documents->Find(session->GetHostDocument());
    if (document == nullptr) {
      problem("a session bound to a document the host no longer has");
      continue;
    }
    if (platform::host::Utf16(document->path.string()) != path)
      problem("a session bound to another file's document");
    if (!documents.insert(session->GetHostDocument()).second) problem("two sessions bound to one document");
    if (!paths.insert(path).second) problem("two sessions share a local copy");
  }
  for (const auto& document : state.documents->documents()) {
    // Documents outside the temporary root are not the module's local copies and need no session.
    if (!document->path.string().starts_with(tempRoot_.string())) continue;
    if (documents.count(document.get()) == 0) problem("a local copy open in the host without its session");
  }
}

// Between dialogs a session's column values are the server's: an edit is
// either stored on the server or undone (Cancel, a failed update).
void SweepHost::CheckSessionValues(const char* when, const tarnwick::MetadataColumns& columns,
                                   const SiteEffects& server, RunRecord& record) const {
  auto problem = [&](const std::string& what) {
    // Value mismatches go to a list of their own, apart from the general problems, while a null
    // column below is a general problem.
    record.valueProblems.push_back(std::string("after \"") + when + "\": " + what);
  };
  for (const std::unique_ptr<tarnwick::CMetaData>& column : columns) {
    if (column == nullptr) {
      record.problems.push_back("a session's properties hold a null column");
      continue;
    }
    const std::string name = Utf8(column->StaticName);
    // Columns are matched by StaticName. If the server has "Draft" for Title and the session
    // "Final", the pointer is set, the texts differ and the mismatch is reported with both values.
    const std::string* held = ColumnValue(server.values, name);
    // Other columns (a hidden one read as shown) hold nothing to compare.
    if (held != nullptr && Utf8(column->value) != *held) {
      problem("a session holds \"" + Utf8(column->value) + "\" for " + name + ", the server \"" + *held +
              "\"");
    }
  }
}

// An error in opening or advancing the walk ends it, and what was found so far is returned. The
// extension is compared exactly, so Plan.pdf counts while Plan.pdf.source, whose extension is
// .source, does not.
std::vector<std::filesystem::path> SweepHost::LocalCopies() const {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(tempRoot_, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    // Lock files and the records beside kept copies are not copies.
    if (it->is_regular_file() && it->path().extension() == ".pdf") found.push_back(it->path());
  }
  return found;
}

void SweepHost::CheckLocalCopies(RunRecord& record) {
  std::set<std::filesystem::path> kept;
  for (const ShownBox& box : record.boxes) {
    if (!Contains(box.text, kKeptCopyText)) continue;
    const std::size_t at = box.text.find(kKeptHereText);
    if (at == std::u16string::npos) continue;
    // Everything after the label is taken as the path, so the message must end with it. The label
    // is 12 characters long with its line break: found at 40, the path starts at 52.
    kept.insert(tarnwick::Utf8FromUtf16(box.text.substr(at + kKeptHereText.size())));
  }
  // Edits that were saved but neither uploaded nor named in a box as a kept copy are lost to the
  // user, whichever fault was injected.
  if (record.editsWritten && record.effects.uploads == 0 && kept.empty()) {
    record.problems.push_back("the edits never reached the server and no kept copy was named (message 1132)");
  }
  for (const std::filesystem::path& path : kept) {
    if (!std::filesystem::exists(path))
      record.problems.push_back("the kept copy named is gone: " + path.string());
  }
  // Stored before the loop deletes the files, so the record still lists what the run left.
  record.leftFiles = LocalCopies();
  for (const std::filesystem::path& path : record.leftFiles) {
    if (kept.count(path) == 0 && !IsPlantedKeptCopy(path))
      record.problems.push_back("a local copy was left behind: " + path.string());
    std::ifstream in(path, std::ios::binary);
    // This test covers permitted kept copies too: a copy the user is told about is of no use if it
    // was cut short.
    if (!LooksLikeWholePdf(std::string(std::istreambuf_iterator<char>(in), {})))
      record.brokenCopies.push_back(path.string());
    in.close();
    std::filesystem::remove(path);
    // The record beside a copy goes with it, so the next run finds neither. Removing a file that
    // does not exist is not an error here.
    std::filesystem::remove(path.string() + ".source");
  }
}

// As a run before this one that ended with the file's edits unsent.
void SweepHost::LeaveKeptCopy() {
  // The folder carries the effective user id, so user 1000 gets tarnwick-1000/kept. It has to be
  // where the module looks for kept copies, or the step would have no effect.
  const std::filesystem::path kept = tempRoot_ / ("tarnwick-" + std::to_string(::geteuid())) / "kept";
  std::filesystem::create_directories(kept);
  // create_directories leaves the mode to the umask, so both levels are set to owner-only access
  // explicitly.
  std::filesystem::permissions(kept.parent_path(), std::filesystem::perms::owner_all);
  std::filesystem::permissions(kept, std::filesystem::perms::owner_all);
  const std::filesystem::path copy = kept / kPlantedKeptCopy;
  host_test::WriteSamplePdf(copy, "Edited before");
  // The temporary stream closes at the end of this statement, so the record is written out before
  // the next step can read it. It ties the copy to the file's address and marks it as edited.
  std::ofstream(copy.string() + ".source", std::ios::binary)
      << tarnwick::EncodeSourceRecord({platform::host::Utf16(kFileAddress), tarnwick::CopyState::kEdited});
}

}  // namespace sweep
