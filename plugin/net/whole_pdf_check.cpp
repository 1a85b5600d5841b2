/*
 * Reads a file's length and both ends in one call and returns the first fault met, so a file with
 * several faults reports only the earliest.
 */
#include "plugin/net/whole_pdf_check.h"

#include <string_view>

#include "platform/system/temp_directory.h"

namespace tarnwick {
namespace {

// A writer may put a line end and some padding after the marker.
constexpr std::size_t kTailBytes = 1024;
constexpr std::string_view kHeader = "%PDF-";
constexpr std::string_view kEndMarker = "%%EOF";

}  // namespace

LocalPdfFault CheckWholePdf(const std::string& path, std::optional<std::uint64_t> savedLength) {
  std::string head;
  std::string tail;
  std::uint64_t length = 0;
  if (!platform::system::ReadFileEnds(path, kTailBytes, head, tail, length))
    return LocalPdfFault::kUnreadable;
  // Comes before the empty check: with 500 bytes saved and 0 found, the result is kLengthChanged;
  // kEmpty then needs an unknown or zero saved length.
  if (savedLength && *savedLength != length) return LocalPdfFault::kLengthChanged;
  if (length == 0) return LocalPdfFault::kEmpty;
  if (std::string_view(head).substr(0, kHeader.size()) != kHeader) return LocalPdfFault::kNoHeader;
  if (tail.find(kEndMarker) == std::string::npos) return LocalPdfFault::kNoEnd;
  return LocalPdfFault::kNone;
}

}  // namespace tarnwick
