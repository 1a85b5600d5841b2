#include "sdk/host_api.h"

#include "sdk/host_text.h"

namespace tarnwick::host {
namespace {

struct HostBinding {
  HostFunctionTableManager* manager = nullptr;
  std::uint32_t pluginId = 0;
};

// A plain global, read afresh by every host call.
HostBinding binding;

HostBinding& Binding() { return binding; }

}  // namespace

void BindHost(HostFunctionTableManager* manager, std::uint32_t pluginId) {
  Binding() = HostBinding{manager, manager ? pluginId : 0};
}

bool IsHostBound() { return Binding().manager != nullptr; }

std::uint32_t PluginId() { return Binding().pluginId; }

void* FetchHostFunction(std::uint32_t category, std::uint32_t entry) {
  const HostBinding& binding = Binding();
  if (binding.manager == nullptr || binding.manager->GetFunction == nullptr) return nullptr;
  return binding.manager->GetFunction(category, entry, binding.pluginId);
}

std::u16string HostWideText::Value() const {
  const char16_t* data = HostWideString::GetData(handle_);
  if (data == nullptr) return {};
  return std::u16string(data, HostWideString::GetLength(handle_));
}

std::string HostByteText::Value() const {
  const char* data = HostByteString::GetData(handle_);
  if (data == nullptr) return {};
  return std::string(data, HostByteString::GetLength(handle_));
}

}  // namespace tarnwick::host
