/*
 * Searches the module's table from the front, so the first entry with the wanted type and id wins.
 * Strings go through the same search.
 */
#include "platform/system/module_resources.h"

namespace platform::system {

std::optional<ResourceBytes> FindModuleResource(const void* module, ResourceType type, std::uint32_t id) {
  const auto* resources = static_cast<const ModuleResources*>(module);
  // The magic is read through the handle, so a non-null handle must point to readable memory.
  if (resources == nullptr || resources->magic != kModuleResourcesMagic) return std::nullopt;
  for (std::uint32_t i = 0; i < resources->count; ++i) {
    const ResourceEntry& entry = resources->entries[i];
    if (entry.type == type && entry.id == id) return ResourceBytes{entry.data, entry.size};
  }
  return std::nullopt;
}

std::u16string_view FindModuleString(const void* module, std::uint32_t id) {
  auto found = FindModuleResource(module, ResourceType::kString, id);
  if (!found) return {};
  return {static_cast<const char16_t*>(found->data), found->size};
}

}  // namespace platform::system
