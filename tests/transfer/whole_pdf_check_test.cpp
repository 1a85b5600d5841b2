// The checks a local copy passes before an upload: what a failed or cut
// short write leaves behind is refused, a whole PDF passes.
#include "plugin/net/whole_pdf_check.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tarnwick {
namespace {

// A folder of the test's own, removed at the end.
class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "whole-pdf-XXXXXX").string();
    // path_ stays empty if the folder can't be made.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Folder() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct CheckCase {
  // Becomes part of the test's name, so only letters, digits and underscores will do.
  const char* name;
  std::string bytes;
  // Without a value there is no earlier length to compare with.
  std::optional<std::uint64_t> savedLength;
  LocalPdfFault expected;
};

// 48 bytes with a header and an end marker but no cross-reference table. That it passes shows how
// little structure the check asks for.
const std::string kBody = "%PDF-1.7\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";

class WholePdfCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(WholePdfCheckTest, FindsWhatAFailedWriteLeaves) {
  Folder folder;
  const std::filesystem::path path = folder.path() / "copy.pdf";
  // The temporary stream is closed when this statement ends, so the check sees the complete bytes.
  std::ofstream(path, std::ios::binary) << GetParam().bytes;
  EXPECT_EQ(CheckWholePdf(path.string(), GetParam().savedLength), GetParam().expected);
}

// Some cases fix which fault wins. An empty file with a saved length of 48 counts as a changed
// length, not as empty; 4096 zeros lack both header and marker and count as a missing header.
// Others bracket the search for the marker: followed by 900 spaces it starts 906 bytes before the
// end and is found, followed by 2048 bytes it starts 2054 before the end and is not. The first 20
// bytes of kBody still hold the header, so that cut is told by the missing end.
INSTANTIATE_TEST_SUITE_P(
    Copies, WholePdfCheckTest,
    ::testing::Values(
        CheckCase{"whole", kBody, std::nullopt, LocalPdfFault::kNone},
        CheckCase{"whole_at_the_saved_length", kBody, kBody.size(), LocalPdfFault::kNone},
        CheckCase{"marker_then_padding", kBody + std::string(900, ' '), std::nullopt, LocalPdfFault::kNone},
        CheckCase{"empty", "", std::nullopt, LocalPdfFault::kEmpty},
        CheckCase{"empty_where_the_host_wrote_bytes", "", kBody.size(), LocalPdfFault::kLengthChanged},
        CheckCase{"cut_after_the_first_buffer", kBody.substr(0, 20), std::nullopt, LocalPdfFault::kNoEnd},
        CheckCase{"shorter_than_saved", kBody, kBody.size() + 100, LocalPdfFault::kLengthChanged},
        CheckCase{"zeros_where_the_disk_gave_out", std::string(4096, '\0'), std::nullopt,
                  LocalPdfFault::kNoHeader},
        CheckCase{"marker_more_than_a_kilobyte_before_the_end", kBody + std::string(2048, 'x'), std::nullopt,
                  LocalPdfFault::kNoEnd}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// A directory in place of the file gives the same fault as no file at all.
TEST(WholePdfCheck, AMissingCopyIsUnreadable) {
  Folder folder;
  EXPECT_EQ(CheckWholePdf((folder.path() / "gone.pdf").string(), std::nullopt), LocalPdfFault::kUnreadable);
  EXPECT_EQ(CheckWholePdf(folder.path().string(), std::nullopt), LocalPdfFault::kUnreadable);
}

}  // namespace
}  // namespace tarnwick
