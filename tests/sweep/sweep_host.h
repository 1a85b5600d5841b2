// The substitute host with the module linked in, for the fault sweep: each
// run starts the module afresh on a fresh host model, drives it through a
// scenario's steps against the sweep site, and records what the user was
// shown and what the module left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/function_tables.h"
#include "platform/host/plugin_host.h"
#include "platform/system/local_disk.h"
#include "plugin/docs/metadata/metadata.h"
#include "tests/support/scripted_transport.h"
#include "tests/sweep/sweep_site.h"

namespace sweep {

// One message box as the user saw it.
struct ShownBox {
  std::u16string text;
  std::uint32_t style = 0;
  bool IsFailure() const;  // the error icon, or the warning icon with OK alone
};

// A step of a scenario, as the user takes it.
enum class StepKind {
  kOpen,            // open the file by its address; the check-out prompt answers "Open"
  kOpenCheckedOut,  // the same, answering "Check Out and Open"
  kEdit,            // change the active document
  kEditAndSave,     // change the active document and save it
  kRunCommand,      // run a ribbon element by name
  kFilePagePlace,   // choose the "SharePoint" place of a file page ("open" or "saveas")
  kLeaveKeptCopy,   // an ended run left an edited copy of the file, kept
  kClose,           // close every open document
};

// One action the user takes in a dialog of template `templateId`, in the
// transcript's words ("dblclick 1016 \"Status\"", "set 1017 DC-7").
struct ScriptedAction {
  std::uint32_t templateId;
  const char* line;
};

// The answer the user gives a question box whose text holds `part`.
struct BoxAnswer {
  std::u16string_view part;
  std::int32_t answer;
};

struct Step {
  StepKind kind;
  const char* command = nullptr;  // kRunCommand: the element's name; kFilePagePlace: the page
  // The actions for the dialogs the step opens, in order. A dialog whose
  // next action is not its own is cancelled; an editor the step expected
  // but that never opened has its actions skipped.
  std::vector<ScriptedAction> dialogScript = {};
  // Answers to the step's questions that differ from the sweep user's own.
  std::vector<BoxAnswer> answers = {};
};

// The fault a run is given: none, a transport step, a host call, or a
// call of the local disk (a write, fsync, close or rename of a file).
struct Fault {
  enum class Kind { kNone, kTransport, kHostCall, kDisk };
  Kind kind = Kind::kNone;
  platform::http::TransportFault transport;
  platform::host::HostCallFault host;
  platform::system::DiskFault disk;
};

// What one run showed and left.
struct RunRecord {
  bool faultFired = false;
  std::string faultedAt;  // the call the fault hit, for the failure output
  std::vector<ShownBox> boxes;
  std::vector<std::string> hostNotices;
  SiteEffects effects;
  bool documentOpened = false;                   // the local copy was open in the host at some point
  bool editsWritten = false;                     // the host wrote edits to the local copy
  std::vector<std::string> problems;             // broken rules, one line each
  std::vector<std::string> valueProblems;        // session values that are not the server's
  std::vector<std::filesystem::path> leftFiles;  // local copies left at the end
  std::vector<std::string> missingFileRequests;  // the site's requestsForMissingFiles()
  std::vector<std::string> brokenUploads;        // the site's brokenUploads()
  std::vector<std::string> brokenCopies;         // kept copies that are not whole PDFs
};

class SweepHost {
 public:
  SweepHost();
  ~SweepHost();
  SweepHost(const SweepHost&) = delete;
  SweepHost& operator=(const SweepHost&) = delete;

  // Runs `steps` from a fresh start to the module's unload and the end of
  // its sessions (the process's exit), with `fault` armed from the start.
  // `classic`: the host shows menus and a toolbar instead of the ribbon.
  // `values`: the document's column values on the server at the start.
  RunRecord Run(const std::vector<Step>& steps, const Fault& fault, bool classic, const ItemValues& values);

 private:
  class AnsweringBackend;

  void ResetHost(RunRecord& record, bool classic, const ItemValues& values);
  void StartModule(RunRecord& record);
  void TakeStep(const Step& step, RunRecord& record);
  void StopModule(RunRecord& record);
  void CheckSessions(const char* when, RunRecord& record);
  void CheckSessionValues(const char* when, const tarnwick::MetadataColumns& columns,
                          const SiteEffects& server, RunRecord& record) const;
  void CheckLocalCopies(RunRecord& record);
  std::vector<std::filesystem::path> LocalCopies() const;
  // Where the module's cache of closed documents goes: beside tempRoot_.
  std::filesystem::path CacheRoot() const;
  void LeaveKeptCopy();

  std::filesystem::path tempRoot_;
  std::string pdf_;
  platform::host::HostFunctionTables tables_;
  platform::http::ScriptedTransport* transport_ = nullptr;  // the run's, owned by the process
  AnsweringBackend* backend_ = nullptr;
  std::unique_ptr<SweepSite> site_;
  std::unique_ptr<platform::host::PluginHost> plugin_;
  std::vector<BoxAnswer> answers_;  // the step's
  std::size_t treesAtStart_ = 0;
};

}  // namespace sweep
