// Category 14: streams over a plug-in's read, length and release callbacks.
#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"
#include "platform/host/tables/table_registrars.h"

namespace platform::host {
namespace {

constexpr std::uintptr_t kCallbackRecordSize = 20;

HostStream* Create(StreamCallbacks callbacks) {
  if (callbacks.size != kCallbackRecordSize) return nullptr;
  HostStream* stream = CurrentHostState().streams.Make();
  stream->callbacks = callbacks;
  return stream;
}

// Gives the plug-in's client data back to its release function.
void Release(HostStream* handle) {
  HostState& state = CurrentHostState();
  HostStream* stream = state.streams.Find(handle);
  if (stream == nullptr) return;
  const StreamCallbacks callbacks = stream->callbacks;
  state.streams.Destroy(stream);
  if (callbacks.Release != nullptr) callbacks.Release(callbacks.clientData);
}

}  // namespace

void RegisterStreamFunctions(HostFunctionTables& tables) {
  tables.Add<operations::HostStream::Create>(Create);
  tables.AddCannotFail<operations::HostStream::Release>(Release);
}

}  // namespace platform::host
