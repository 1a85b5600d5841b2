/*
 * Turns window images into numbered PNG files in one folder, with optional JSON beside them. The
 * counts live in memory, so a new object starts at the plain names again.
 */
#include "platform/dialogs/qt/qt_screenshots.h"

#include <filesystem>
#include <fstream>

namespace platform::dialogs::qt {

Screenshots::Screenshots(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
}

std::string Screenshots::Write(const std::string& name, const QImage& image, const std::string& json) {
  if (folder_.empty() || image.isNull()) return {};
  // Counted before saving, so a failed write uses up its number: if the first "1009" fails, the
  // next becomes "1009-2".
  const int seen = ++seen_[name];
  const std::string stem = seen == 1 ? name : name + "-" + std::to_string(seen);
  const std::string base = (std::filesystem::path(folder_) / stem).string();
  // Each file appears whole under its name (written aside, then renamed):
  // whoever watches the folder never reads half a picture.
  std::error_code error;
  // The format is named because Qt cannot tell it from a ".part" ending.
  if (!image.save(QString::fromStdString(base + ".png.part"), "PNG")) return {};
  std::filesystem::rename(base + ".png.part", base + ".png", error);
  if (error) return {};
  if (!json.empty()) {
    {
      // The inner block closes the stream before the rename.
      std::ofstream out(base + ".json.part", std::ios::binary | std::ios::trunc);
      out << json;
    }
    std::filesystem::rename(base + ".json.part", base + ".json", error);
  }
  return stem;
}

}  // namespace platform::dialogs::qt
