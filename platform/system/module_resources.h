// Resources compiled into a module, and how they are found.
//
// A module's instance handle is the address of its ModuleResources record,
// the way a Windows module handle leads to the module's resource section.
// The module owns the record and everything it points to; they live as long
// as the module is loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::system {

enum class ResourceType : std::uint32_t {
  kDialog = 5,        // data: const platform::dialogs::DialogTemplate*
  kString = 6,        // data: UTF-16 units, size in units, no terminator
  kIcon = 14,         // data: PNG bytes of an icon
  kPng = 0x00474e50,  // "PNG": data: PNG bytes
};

struct ResourceEntry {
  ResourceType type;
  std::uint32_t id;
  const void* data;
  std::size_t size;
};

inline constexpr std::uint32_t kModuleResourcesMagic = 0x56504952;  // "RIPV"

struct ModuleResources {
  std::uint32_t magic = kModuleResourcesMagic;
  std::uint32_t count = 0;
  const ResourceEntry* entries = nullptr;
};

struct ResourceBytes {
  const void* data;
  std::size_t size;
};

// Looks up resource (type, id) in the module whose instance handle is
// `module`. Returns nothing for a null or foreign handle and for a missing
// resource.
std::optional<ResourceBytes> FindModuleResource(const void* module, ResourceType type, std::uint32_t id);

// The string resource `id` of `module` as UTF-16 units; empty when absent.
std::u16string_view FindModuleString(const void* module, std::uint32_t id);

}  // namespace platform::system
