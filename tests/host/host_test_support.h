// Shared pieces of the host tests: a temporary folder, sample PDF files,
// and a host state with fresh models and the host's tables in use.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/host/function_tables.h"
#include "platform/host/host_state.h"

namespace host_test {

// A folder under the system's temporary folder, removed with its owner.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes a one-page PDF with `title` in its information dictionary.
void WriteSamplePdf(const std::filesystem::path& path, const std::string& title);

// The title stored in the PDF at `path`, read back with qpdf.
std::string ReadPdfTitle(const std::filesystem::path& path);

// The host's state with fresh models, no registrations and the host's
// tables in use; restored to fresh models at the end.
class HostStateTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  platform::host::HostState& state() { return platform::host::CurrentHostState(); }

  // The host function under (category, entry), as `Function`.
  template <typename Function>
  Function* Host(std::uint32_t category, std::uint32_t entry) {
    void* function = tables_.Get(category, entry);
    EXPECT_NE(function, nullptr) << category << ":" << entry;
    return reinterpret_cast<Function*>(function);
  }

  platform::host::HostFunctionTables tables_;
};

}  // namespace host_test
