// The windowed backend draws a file type with the icon the platform layer
// found in the icon theme, also where Qt itself knows no theme.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <filesystem>
#include <string>

#include "platform/dialogs/image_list.h"
#include "platform/dialogs/qt/qt_dialog_window.h"
#include "tests/dialogs/backend_under_test.h"

namespace dialogs_test {
namespace {

namespace fs = std::filesystem;
using platform::dialogs::ImageSource;

TEST(FileTypeIconDrawingTest, ThemeFileIsDrawn) {
  BackendUnderTest application(BackendKind::kWindow, {});  // the offscreen application
  const fs::path themed =
      fs::temp_directory_path() / ("tarnwick-pdf-icon-" + std::to_string(::getpid()) + ".png");
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(QColor(200, 0, 0));
  ASSERT_TRUE(red.save(QString::fromStdString(themed.string())));

  struct Case {
    const char* name;
    std::string file;
    bool drawnFromFile;
  };
  const Case cases[] = {
      {"the theme's file", themed.string(), true},
      {"a file that has gone", (fs::temp_directory_path() / "tarnwick-no-such-icon.png").string(), false},
      {"no file found", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageSource source;
    source.kind = ImageSource::Kind::kFileType;
    source.extension = u".pdf";
    source.file = c.file;
    const QImage drawn = platform::dialogs::qt::IconFor(source, nullptr).pixmap(16, 16).toImage();
    ASSERT_FALSE(drawn.isNull());  // never without an icon
    EXPECT_EQ(drawn.pixelColor(8, 8) == QColor(200, 0, 0), c.drawnFromFile);
  }
  fs::remove(themed);
}

}  // namespace
}  // namespace dialogs_test
