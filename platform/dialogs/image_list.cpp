/*
 * Collects image descriptions in the order they are added; each public adder fills in the fields
 * of its kind and hands the record to Add. Nothing removes or reorders entries, so an index once
 * returned keeps naming the same image.
 */
#include "platform/dialogs/image_list.h"

#include "platform/system/file_type_icons.h"
#include "platform/system/module_resources.h"

namespace platform::dialogs {

ImageList::ImageList(int width, int height, int colourBits)
    : width_(width), height_(height), colourBits_(colourBits) {}

int ImageList::AddModuleIcon(const void* module, std::uint32_t iconId) {
  // Looked up before anything is stored, so a missing icon uses up no index.
  if (!system::FindModuleResource(module, system::ResourceType::kIcon, iconId)) return -1;
  ImageSource source;
  source.kind = ImageSource::Kind::kModuleIcon;
  source.iconId = iconId;
  return Add(std::move(source));
}

int ImageList::AddSystemIcon(SystemIcon icon) {
  ImageSource source;
  source.kind = ImageSource::Kind::kSystemIcon;
  source.systemIcon = icon;
  return Add(std::move(source));
}

int ImageList::AddFileTypeIcon(std::u16string_view extension) {
  // The icon is searched for by the list's width alone; the height plays no part.
  std::optional<std::string> icon = system::FindFileTypeIcon(extension, width_);
  if (!icon) return -1;
  ImageSource source;
  source.kind = ImageSource::Kind::kFileType;
  source.extension = std::u16string(extension);
  source.file = std::move(*icon);
  return Add(std::move(source));
}

int ImageList::Add(ImageSource source) {
  images_.push_back(std::move(source));
  // The new image is the last one, so the first call returns 0.
  return count() - 1;
}

}  // namespace platform::dialogs
