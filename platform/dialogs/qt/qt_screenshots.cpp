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
  const int seen = ++seen_[name];
  const std::string stem = seen == 1 ? name : name + "-" + std::to_string(seen);
  const std::filesystem::path base = std::filesystem::path(folder_) / stem;
  if (!image.save(QString::fromStdString(base.string() + ".png"), "PNG")) return {};
  if (!json.empty()) {
    std::ofstream out(base.string() + ".json", std::ios::binary | std::ios::trunc);
    out << json;
  }
  return stem;
}

}  // namespace platform::dialogs::qt
