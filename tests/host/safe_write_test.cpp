// The host's safe write of a document: whatever step of the write fails
// (a write, the flush to disk, the close or the rename), the file that was
// there is left byte for byte, no temporary file stays, the save is not
// reported done, and the reason names the disk.
#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/document_model.h"
#include "platform/host/documents/safe_file_write.h"
#include "platform/host/pdf_file.h"
#include "platform/system/local_disk.h"
#include "tests/host/host_test_support.h"

namespace {

using platform::system::DiskFault;
using platform::system::DiskStep;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

struct FaultCase {
  const char* name;
  DiskFault fault;
  const char* expectedReason;  // a part of the error text
};

class SafeWriteTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  void TearDown() override { platform::system::ArmDiskFault({}); }
  host_test::TemporaryFolder folder_;
};

TEST_P(SafeWriteTest, AFailedStepLeavesThePreviousFileAndSaysWhy) {
  const FaultCase& row = GetParam();
  const std::filesystem::path path = folder_.path() / "report.pdf";
  host_test::WriteSamplePdf(path, "Before");
  const std::string before = ReadAll(path);

  std::string error;
  std::unique_ptr<platform::host::PdfFile> pdf = platform::host::OpenPdfFile(path, error);
  ASSERT_TRUE(pdf) << error;
  ASSERT_TRUE(pdf->SetTitle(u"After", error));
  platform::system::ArmDiskFault(row.fault);
  EXPECT_FALSE(pdf->WriteTo(path, error));
  EXPECT_TRUE(platform::system::DiskFaultFired());
  EXPECT_NE(error.find(row.expectedReason), std::string::npos) << error;
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_EQ(NamesIn(folder_.path()), std::vector<std::string>{"report.pdf"});

  // The same document writes fine once the disk takes it.
  platform::system::ArmDiskFault({});
  ASSERT_TRUE(pdf->WriteTo(path, error)) << error;
  EXPECT_EQ(host_test::ReadPdfTitle(path), "After");
  EXPECT_EQ(NamesIn(folder_.path()), std::vector<std::string>{"report.pdf"});
}

INSTANTIATE_TEST_SUITE_P(
    DiskFaults, SafeWriteTest,
    ::testing::Values(FaultCase{"first_write_disk_full", {DiskStep::kWrite, 1, ENOSPC}, "is full"},
                      FaultCase{"first_write_quota", {DiskStep::kWrite, 1, EDQUOT}, "is full"},
                      FaultCase{"first_write_io_error", {DiskStep::kWrite, 1, EIO}, "Input/output error"},
                      FaultCase{"fsync_disk_full", {DiskStep::kSync, 1, ENOSPC}, "is full"},
                      FaultCase{"fsync_io_error", {DiskStep::kSync, 1, EIO}, "flushing to disk"},
                      FaultCase{"close_disk_full", {DiskStep::kClose, 1, ENOSPC}, "is full"},
                      FaultCase{"close_io_error", {DiskStep::kClose, 1, EIO}, "closing"},
                      FaultCase{"rename_io_error", {DiskStep::kRename, 1, EIO}, "renaming"},
                      FaultCase{"rename_read_only", {DiskStep::kRename, 1, EROFS}, "Read-only"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A write that fails part-way through a document larger than the buffer:
// the later pieces are refused too and nothing is renamed.
TEST(SafeWrite, AWriteFailingAfterTheFirstBufferFailsTheWhole) {
  host_test::TemporaryFolder folder;
  const std::filesystem::path path = folder.path() / "big.bin";
  { std::ofstream(path, std::ios::binary) << "old content"; }
  std::string error;
  auto file = platform::host::SafeFileWrite::Begin(path, error);
  ASSERT_TRUE(file) << error;
  platform::system::ArmDiskFault({DiskStep::kWrite, 2, ENOSPC});
  const std::string block(100 * 1024, 'x');
  bool allWritten = true;
  for (int i = 0; i < 8; ++i) allWritten = file->Write(block.data(), block.size()) && allWritten;
  EXPECT_FALSE(allWritten);
  EXPECT_FALSE(file->Commit(error));
  platform::system::ArmDiskFault({});
  EXPECT_NE(error.find("the disk holding " + folder.path().string() + " is full"), std::string::npos)
      << error;
  file.reset();
  EXPECT_EQ(ReadAll(path), "old content");
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"big.bin"});
}

// The host's Save reports the reason and keeps the document modified.
class SafeSaveTest : public host_test::HostStateTest {};

TEST_F(SafeSaveTest, AFailedSaveKeepsTheDocumentModifiedAndRaisesNoSavedEvent) {
  host_test::TemporaryFolder folder;
  const std::filesystem::path path = folder.path() / "doc.pdf";
  host_test::WriteSamplePdf(path, "Before");
  platform::host::DocumentModel& documents = *state().documents;
  platform::host::DocumentResult opened = documents.Open(path);
  ASSERT_TRUE(opened.ok) << opened.message;
  ASSERT_TRUE(documents.EditTitle(*opened.document, u"After").ok);
  platform::system::ArmDiskFault({DiskStep::kWrite, 1, ENOSPC});
  const platform::host::DocumentResult saved = documents.Save(*opened.document);
  platform::system::ArmDiskFault({});
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.message,
            "the document could not be saved: the disk holding " + folder.path().string() + " is full");
  EXPECT_TRUE(opened.document->modified);
  EXPECT_EQ(host_test::ReadPdfTitle(path), "Before");
}

}  // namespace
