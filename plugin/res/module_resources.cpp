/*
 * Builds the one table through which the host finds the module's strings, dialogs and images. The
 * first ModuleInstance() call gathers the entries from the three sources, and later calls return
 * the same record. Entries hold pointers into static data, not copies.
 */
#include "platform/system/module_resources.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "plugin/res/dialog_templates.h"
#include "plugin/res/embedded_images.h"
#include "plugin/res/module_instance.h"
#include "plugin/res/string_table.h"

namespace tarnwick::res {
namespace {

using platform::system::ModuleResources;
using platform::system::ResourceEntry;
using platform::system::ResourceType;

struct ImageName {
  ResourceType type;
  std::uint32_t id;
};

// Reads "png_<id>" or "icon_<id>"; nothing for any other name.
std::optional<ImageName> ParseImageName(std::string_view name) {
  ResourceType type;
  if (name.starts_with("png_")) {
    type = ResourceType::kPng;
    name.remove_prefix(4);
  } else if (name.starts_with("icon_")) {
    type = ResourceType::kIcon;
    name.remove_prefix(5);
  } else {
    return std::nullopt;
  }
  std::uint32_t id = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
  // The whole rest of the name must be a number: "png_1035" gives id 1035, while "png_1035b" stops
  // at the "b" and is refused.
  if (error != std::errc() || end != name.data() + name.size() || name.empty()) return std::nullopt;
  return ImageName{type, id};
}

std::vector<ResourceEntry> CollectEntries() {
  std::vector<ResourceEntry> entries;
  for (const StringResource& string : StringTable()) {
    entries.push_back({ResourceType::kString, string.id, string.text.data(), string.text.size()});
  }
  for (const auto& dialog : DialogTemplates()) {
    // `dialog` is a reference, so this is the address of the static template itself and not of a
    // loop copy.
    entries.push_back({ResourceType::kDialog, dialog.id, &dialog, sizeof dialog});
  }
  for (std::size_t i = 0; i < tarnwick_images_file_count; ++i) {
    const EmbeddedFile& file = tarnwick_images_files[i];
    if (auto image = ParseImageName(file.name)) {
      entries.push_back({image->type, image->id, file.data, file.size});
    }
  }
  return entries;
}

// `entries` must stay declared before `resources`, which takes its size and address. The record
// must not be copied, as the copy would point into the first one's vector.
struct ModuleRecord {
  std::vector<ResourceEntry> entries = CollectEntries();
  ModuleResources resources{platform::system::kModuleResourcesMagic,
                            static_cast<std::uint32_t>(entries.size()), entries.data()};
};

}  // namespace

const void* ModuleInstance() {
  static const ModuleRecord record;
  return &record.resources;
}

}  // namespace tarnwick::res
