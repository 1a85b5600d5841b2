// A list of small images for list and tree views. Images are kept as
// descriptions of where they come from (a module icon, a system icon, a
// file type's icon); the backend decides how to draw them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dialogs {

enum class SystemIcon { kFolder, kInformation };

struct ImageSource {
  enum class Kind { kModuleIcon, kSystemIcon, kFileType };
  Kind kind = Kind::kModuleIcon;
  std::uint32_t iconId = 0;                     // kModuleIcon
  SystemIcon systemIcon = SystemIcon::kFolder;  // kSystemIcon
  std::u16string extension;                     // kFileType, e.g. u".pdf"
  std::string file;                             // kFileType: the theme's icon file
};

class ImageList {
 public:
  // Images of `width` x `height` pixels with `colourBits` bits per pixel.
  ImageList(int width, int height, int colourBits);

  // Adds icon `iconId` of `module` (an instance handle). The index, or -1
  // when the module carries no such icon.
  int AddModuleIcon(const void* module, std::uint32_t iconId);

  // Adds a system icon; the index.
  int AddSystemIcon(SystemIcon icon);

  // Adds the system's small icon for files with `extension` (from its first
  // '.', e.g. u".pdf"; see platform/system/file_type_icons.h). The index, or
  // -1 for an extension without a leading dot or one the system has no icon
  // for.
  int AddFileTypeIcon(std::u16string_view extension);

  int count() const { return static_cast<int>(images_.size()); }
  const ImageSource& at(int index) const { return images_.at(static_cast<std::size_t>(index)); }
  int width() const { return width_; }
  int height() const { return height_; }
  int colourBits() const { return colourBits_; }

 private:
  int Add(ImageSource source);

  int width_;
  int height_;
  int colourBits_;
  std::vector<ImageSource> images_;
};

}  // namespace platform::dialogs
