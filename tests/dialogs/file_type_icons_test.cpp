/*
 * Checks how a file extension and a pixel size lead to the path of an icon, against a small data
 * folder built for the fixture. SetUp writes the glob patterns, the generic icon table and a few
 * dummy icon files, then points both XDG variables at that folder. The test then compares what
 * FindFileTypeIcon returns with paths under the same root. The variables belong to the whole
 * process, so TearDown has to put them back.
 */
#include "platform/system/file_type_icons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace platform::system {
namespace {

namespace fs = std::filesystem;

// A data folder of its own: globs, generic icons and two themes, so the
// lookup rules are seen apart from what the machine has installed.
class FileTypeIconsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    root_ = fs::temp_directory_path() / ("tarnwick-icons-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "mime");
    // Each entry is weight, type, pattern and an optional flag. For ".tar.gz" both *.tar.gz and
    // *.gz match, and weight 50 beats weight 10.
    std::ofstream(root_ / "mime/globs2") << "# comment\n"
                                            "50:application/pdf:*.pdf\n"
                                            "50:text/plain:*.txt\n"
                                            "50:application/x-compressed-tar:*.tar.gz\n"
                                            "10:application/gzip:*.gz\n"
                                            "50:text/x-c:*.C:cs\n"
                                            "50:application/x-nothing:*.none\n";
    std::ofstream(root_ / "mime/generic-icons") << "text/plain:text-x-generic\n";
    // There is no text-plain icon, so ".txt" has to fall back to text-x-generic.
    Touch("icons/Adwaita/16x16/mimetypes/application-pdf.png");
    Touch("icons/hicolor/16x16/mimetypes/text-x-generic.png");
    Touch("icons/hicolor/scalable/mimetypes/application-x-compressed-tar.svg");
    Touch("icons/hicolor/16x16/mimetypes/text-x-c.png");
    // Read before the setenv calls below, which overwrite the values.
    saved_ = Get("XDG_DATA_DIRS");
    savedHome_ = Get("XDG_DATA_HOME");
    ::setenv("XDG_DATA_DIRS", root_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "nothing").c_str(), 1);
  }
  void TearDown() override {
    Restore("XDG_DATA_DIRS", saved_);
    Restore("XDG_DATA_HOME", savedHome_);
    fs::remove_all(root_);
  }
  void Touch(const std::string& relative) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << "icon";
  }
  // Copies the value, as a later setenv may invalidate getenv's pointer; nullopt keeps "unset"
  // apart from "empty".
  static std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::string At(const std::string& relative) const { return (root_ / relative).string(); }

  fs::path root_;
  std::optional<std::string> saved_, savedHome_;
};

TEST_F(FileTypeIconsTest, ExtensionToThemeIcon) {
  EXPECT_EQ(FindFileTypeIcon(u".pdf", 16), At("icons/Adwaita/16x16/mimetypes/application-pdf.png"));
  EXPECT_EQ(FindFileTypeIcon(u".PDF", 16), At("icons/Adwaita/16x16/mimetypes/application-pdf.png"));
  // No icon of its own: the database's generic icon.
  EXPECT_EQ(FindFileTypeIcon(u".txt", 16), At("icons/hicolor/16x16/mimetypes/text-x-generic.png"));
  // The longest matching pattern of the highest weight, and a scalable icon.
  EXPECT_EQ(FindFileTypeIcon(u".tar.gz", 16),
            At("icons/hicolor/scalable/mimetypes/application-x-compressed-tar.svg"));
  // A case-sensitive pattern.
  EXPECT_EQ(FindFileTypeIcon(u".C", 16), At("icons/hicolor/16x16/mimetypes/text-x-c.png"));
  EXPECT_EQ(FindFileTypeIcon(u".c", 16), std::nullopt);
  // No pattern, no icon, no dot.
  EXPECT_EQ(FindFileTypeIcon(u".xyz", 16), std::nullopt);
  // The pattern matches, but its type has neither an icon nor a generic entry.
  EXPECT_EQ(FindFileTypeIcon(u".none", 16), std::nullopt);
  EXPECT_EQ(FindFileTypeIcon(u"pdf", 16), std::nullopt);
  // The pdf icon exists at 16 pixels only, and it is not offered for 32.
  EXPECT_EQ(FindFileTypeIcon(u".pdf", 32), std::nullopt);
}

}  // namespace
}  // namespace platform::system
