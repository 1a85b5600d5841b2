// The PNG files of images/, turned into byte arrays by embed_files() at
// build time. Each file's base name tells its resource type and id:
// "png_<id>" is a PNG image, "icon_<id>" an icon.
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedFile {
  const char* name;  // base name of the file, without extension
  const std::uint8_t* data;
  std::size_t size;
};

extern const EmbeddedFile tarnwick_images_files[];
extern const std::size_t tarnwick_images_file_count;
