/*
 * Drives a plug-in through start-up and unload while answering its lookups for host functions.
 * Start() chains the steps: the entry yields a handshake callback, the handshake may leave a data
 * callback, and that one hands over the lifecycle callbacks which Start() then runs. The static
 * callbacks find their PluginHost through a pointer stored in the record passed to the plug-in.
 * Function lookups take another path, through one process-wide table pointer that the most
 * recently constructed PluginHost sets.
 */
#include "platform/host/plugin_host.h"

#include <dlfcn.h>

#include "platform/host/host_operations.h"

namespace platform::host {
namespace {

// A function-local static returned by reference, so the same accessor serves for reading and for
// assignment. It is null until UseHostFunctionTables() runs, and GetFunction() allows for that.
HostFunctionTables*& ActiveTables() {
  static HostFunctionTables* tables = nullptr;
  return tables;
}

// Once per operation: a plug-in may ask for a missing one on every call.
void NoteMissingOperation(std::uint32_t category, std::uint32_t entry) {
  HostState& state = CurrentHostState();
  // The set's emplace reports false for a pair already present, so a repeated request leaves no
  // second record.
  if (!state.missingOperations.emplace(category, entry).second) return;
  state.Record("missing host operation " + DescribeHostOperation(category, entry));
}

// Gives the plug-in null for an operation without an entry, as well as when no tables are active;
// both cases are recorded as missing. The plug-in id plays no part, so plug-ins share one set of
// tables.
void* GetFunction(std::uint32_t category, std::uint32_t entry, std::uint32_t /*pluginId*/) {
  HostFunctionTables* tables = ActiveTables();
  void* function = tables ? tables->Get(category, entry) : nullptr;
  if (function == nullptr) [[unlikely]]
    NoteMissingOperation(category, entry);
  return function;
}

// Ids start at 1, which keeps 0 free for GetPluginId() to return when it has no host to ask.
std::uint32_t NextPluginId() {
  static std::uint32_t next = 1;
  return next++;
}

}  // namespace

FunctionTableManager* HostFunctionTableManagerRecord() {
  static FunctionTableManager manager{sizeof(FunctionTableManager), &GetFunction};
  return &manager;
}

void UseHostFunctionTables(HostFunctionTables* tables) { ActiveTables() = tables; }

// The tables are held by reference and also published process-wide, so they must outlive the
// lookups plug-ins make through them.
PluginHost::PluginHost(HostState& state, HostFunctionTables& tables)
    : state_(state), tables_(tables), pluginId_(NextPluginId()) {
  UseHostFunctionTables(&tables_);
}

// The module stays mapped: its process-wide objects are destroyed at
// process exit, after the host is done with every callback.
PluginHost::~PluginHost() = default;

bool PluginHost::Open(const std::string& path, std::string& error) {
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call into the module;
  // RTLD_LOCAL keeps its symbols from resolving references in libraries loaded afterwards.
  module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module_ == nullptr) {
    const char* reason = dlerror();
    error = reason ? reason : "cannot load " + path;
    return false;
  }
  entry_ = reinterpret_cast<PlugInMainFn>(dlsym(module_, "PlugInMain"));
  if (entry_ == nullptr) {
    error = path + " does not export PlugInMain";
    return false;
  }
  state_.Record("loaded " + path);
  return true;
}

void PluginHost::UseEntry(PlugInMainFn entry) {
  entry_ = entry;
  state_.Record("linked module");
}

// `version` goes in as the host's offer and comes back as the plug-in's answer: offering 0x10000
// to an entry that leaves it alone returns 0x10000. A zero result from the entry leaves the
// earlier handshake callback in place.
std::uint32_t PluginHost::CallEntry(std::uint32_t hostVersion) {
  if (entry_ == nullptr) return 0;
  std::uint32_t version = hostVersion;
  HandshakeCallbackFn callback = nullptr;
  if (entry_(&version, &callback) == 0) return 0;
  handshake_ = callback;
  state_.Record("entry answered version " + std::to_string(version));
  return version;
}

int PluginHost::CallHandshake(std::uint32_t version) {
  if (handshake_ == nullptr) return 0;
  // Both records built in this function live on its stack, so the plug-in may use their addresses
  // only during the call that receives them.
  HandshakeInterface handshake{sizeof(HandshakeInterface), reinterpret_cast<Slot>(this),
                               &RegisterHandshakeData, &GetTableManager, &GetPluginId};
  // Cleared first so that a callback registered in an earlier handshake is not run again for this
  // one.
  handshakeData_ = nullptr;
  const int result = handshake_(version, &handshake);
  state_.Record("handshake " + std::to_string(version) + " -> " + std::to_string(result));
  // A handshake that succeeds without registering a data callback still returns its nonzero
  // result; Start() then stops at the lifecycle check unless the callbacks were already set.
  if (result == 0 || handshakeData_ == nullptr) return result;

  HandshakeData data{};
  data.size = 36;
  data.hostData[0] = reinterpret_cast<Slot>(this);
  data.SetExportCallback = &SetExport;
  data.SetImportAndRegisterCallback = &SetImport;
  data.SetInitCallback = &SetInit;
  data.SetUnloadCallback = &SetUnload;
  data.SetRegistrationNames = &SetNames;
  handshakeData_(&data);
  state_.Record("handshake data");
  return result;
}

bool PluginHost::Start(std::string& error) {
  const std::uint32_t version = CallEntry(kHostHandshakeVersion);
  if (version == 0) {
    error = "PlugInMain refused the host";
    return false;
  }
  if (CallHandshake(version) == 0) {
    error = "the plug-in refused handshake version " + std::to_string(version);
    return false;
  }
  if (!hasLifecycleCallbacks()) {
    error = "the plug-in gave no lifecycle callbacks";
    return false;
  }
  // The || chain fixes the order and stops at the first callback that returns 0: if export fails,
  // neither import nor init runs.
  if (!RunCallback(export_, "export") || !RunCallback(importAndRegister_, "import-and-register") ||
      !RunCallback(init_, "init")) {
    error = "a start-up callback of the plug-in failed";
    return false;
  }
  started_ = true;
  return true;
}

// Depends on the unload callback, not on started_, so a plug-in whose init failed can still be
// unloaded. The flag is set before the call, so a nested Unload() from inside the callback returns
// at once.
void PluginHost::Unload() {
  if (unloaded_ || unload_ == nullptr) return;
  unloaded_ = true;
  RunCallback(unload_, "unload");
}

bool PluginHost::hasLifecycleCallbacks() const { return export_ && importAndRegister_ && init_ && unload_; }

bool PluginHost::RunCallback(LifecycleCallbackFn callback, const char* what) {
  // Recorded before the call, so the entry is there even if the callback fails.
  state_.Record(std::string("callback ") + what);
  return callback != nullptr && callback() != 0;
}

int PluginHost::RegisterHandshakeData(HandshakeInterface* self, HandshakeDataCallbackFn callback) {
  if (self == nullptr) return 0;
  reinterpret_cast<PluginHost*>(self->hostData)->handshakeData_ = callback;
  return 1;
}

FunctionTableManager* PluginHost::GetTableManager() { return HostFunctionTableManagerRecord(); }

std::uint32_t PluginHost::GetPluginId(HandshakeInterface* self) {
  return self ? reinterpret_cast<PluginHost*>(self->hostData)->pluginId_ : 0;
}

// Reverses the cast made in CallHandshake(), which stored `this` in hostData[0].
PluginHost* PluginHost::FromData(HandshakeData* data) {
  return data ? reinterpret_cast<PluginHost*>(data->hostData[0]) : nullptr;
}

void PluginHost::SetExport(HandshakeData* data, LifecycleCallbackFn callback) {
  if (PluginHost* host = FromData(data)) host->export_ = callback;
}
void PluginHost::SetImport(HandshakeData* data, LifecycleCallbackFn callback) {
  if (PluginHost* host = FromData(data)) host->importAndRegister_ = callback;
}
void PluginHost::SetInit(HandshakeData* data, LifecycleCallbackFn callback) {
  if (PluginHost* host = FromData(data)) host->init_ = callback;
}
void PluginHost::SetUnload(HandshakeData* data, LifecycleCallbackFn callback) {
  if (PluginHost* host = FromData(data)) host->unload_ = callback;
}
void PluginHost::SetNames(HandshakeData* data, const char* name, const char16_t* wideName) {
  PluginHost* host = FromData(data);
  if (host == nullptr) return;
  // Both names are copied, so the plug-in's strings need to last only for this call; null is
  // stored as an empty string.
  host->registrationName_ = name ? name : "";
  host->wideRegistrationName_ = wideName ? wideName : u"";
  host->state_.Record("registration name " + host->registrationName_);
}

}  // namespace platform::host
