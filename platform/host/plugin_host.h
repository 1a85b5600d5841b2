// Loads a plug-in module and walks it through its life: the entry, the
// handshake, the handshake data, export, import-and-register,
// initialisation, and at the end unload.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/plugin_records.h"

namespace platform::host {

inline constexpr std::uint32_t kHostHandshakeVersion = 0x10000;

// The table manager every plug-in of this process is given; it answers from
// the tables last passed to UseHostFunctionTables().
FunctionTableManager* HostFunctionTableManagerRecord();
void UseHostFunctionTables(HostFunctionTables* tables);

class PluginHost {
 public:
  PluginHost(HostState& state, HostFunctionTables& tables);
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // dlopen()s `path` and finds PlugInMain. False with `error` set when the
  // file cannot be loaded or does not export the entry.
  bool Open(const std::string& path, std::string& error);

  // Takes `entry` as the module's PlugInMain, for a module linked into the
  // host's own program (tests that drive the module in-process).
  void UseEntry(PlugInMainFn entry);

  // Calls PlugInMain offering `hostVersion`; returns the version it answered
  // (0 when it failed) and keeps its handshake callback.
  std::uint32_t CallEntry(std::uint32_t hostVersion);

  // Calls the handshake callback with `version`; returns its result. When it
  // registered a handshake-data callback, that is called right after.
  int CallHandshake(std::uint32_t version);

  // The whole start: entry, handshake, handshake data, export,
  // import-and-register, initialisation. False at the first refusal.
  bool Start(std::string& error);

  // Calls the unload callback once; later calls do nothing.
  void Unload();

  bool started() const { return started_; }
  std::uint32_t pluginId() const { return pluginId_; }
  const std::string& registrationName() const { return registrationName_; }
  const std::u16string& wideRegistrationName() const { return wideRegistrationName_; }
  bool hasLifecycleCallbacks() const;

 private:
  static int RegisterHandshakeData(HandshakeInterface* self, HandshakeDataCallbackFn callback);
  static FunctionTableManager* GetTableManager();
  static std::uint32_t GetPluginId(HandshakeInterface* self);
  static PluginHost* FromData(HandshakeData* data);
  static void SetExport(HandshakeData* data, LifecycleCallbackFn callback);
  static void SetImport(HandshakeData* data, LifecycleCallbackFn callback);
  static void SetInit(HandshakeData* data, LifecycleCallbackFn callback);
  static void SetUnload(HandshakeData* data, LifecycleCallbackFn callback);
  static void SetNames(HandshakeData* data, const char* name, const char16_t* wideName);
  bool RunCallback(LifecycleCallbackFn callback, const char* what);

  HostState& state_;
  HostFunctionTables& tables_;
  void* module_ = nullptr;
  PlugInMainFn entry_ = nullptr;
  HandshakeCallbackFn handshake_ = nullptr;
  HandshakeDataCallbackFn handshakeData_ = nullptr;
  LifecycleCallbackFn export_ = nullptr;
  LifecycleCallbackFn importAndRegister_ = nullptr;
  LifecycleCallbackFn init_ = nullptr;
  LifecycleCallbackFn unload_ = nullptr;
  std::string registrationName_;
  std::u16string wideRegistrationName_;
  std::uint32_t pluginId_;
  bool started_ = false;
  bool unloaded_ = false;
};

}  // namespace platform::host
